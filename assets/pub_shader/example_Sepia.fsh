// Sepia tone: the texel's colour mixed into warm browns, alpha kept.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D CC_Texture0;

void main()
{
    vec4 c = texture2D(CC_Texture0, v_texCoord) * v_fragmentColor;
    vec3 tone = vec3(dot(c.rgb, vec3(0.393, 0.769, 0.189)),
                     dot(c.rgb, vec3(0.349, 0.686, 0.168)),
                     dot(c.rgb, vec3(0.272, 0.534, 0.131)));
    gl_FragColor = vec4(min(tone, vec3(1.0)), c.a);
}
