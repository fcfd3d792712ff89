// Box blur: averages a square of samples around each texel.
// resolution: the picture's size in pixels; blurRadius: half the square's side in pixels;
// sampleNum: samples taken on each side of the centre along each axis.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D CC_Texture0;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;

const float maxSteps = 8.0;

vec4 blurred(vec2 at)
{
    if (blurRadius <= 0.0 || sampleNum <= 0.0) {
        return texture2D(CC_Texture0, at);
    }
    vec2 texel = vec2(1.0) / resolution;
    float step = blurRadius / sampleNum;
    vec4 sum = vec4(0.0);
    float count = 0.0;
    for (float dy = -maxSteps; dy <= maxSteps; dy += 1.0) {
        if (abs(dy) > sampleNum) continue;
        for (float dx = -maxSteps; dx <= maxSteps; dx += 1.0) {
            if (abs(dx) > sampleNum) continue;
            sum += texture2D(CC_Texture0, at + vec2(dx, dy) * step * texel);
            count += 1.0;
        }
    }
    return sum / count;
}

void main()
{
    gl_FragColor = blurred(v_texCoord) * v_fragmentColor;
}
