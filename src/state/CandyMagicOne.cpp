#include "state/CandyMagicOne.h"

#include "core/PF.h"
#include "platform/Log.h"
#include "state/SafeNumbers.h"

CandyMagicOne::CandyMagicOne() = default;

CandyMagicOne::CandyMagicOne(const std::string& name_, const std::string& png, const std::string& png2,
                             const std::string& png_lock, std::int64_t price, std::int64_t price_select,
                             std::int64_t max_use)
    : name(name_),
      str_png(png),
      str_png2(png2),
      str_png_lock(png_lock),
      il_price(price),
      il_price_select(price_select),
      il_count(1),
      il_max_use(max_use) {}

std::string CandyMagicOne::of_get_save_string() const {
    const std::string tag = "[" + name + "]";
    const std::string checked = "[" + name + "_count_total_checked]";
    return tag + PF::tostring(il_count) + tag + checked + PF::tostring(il_count_total_checked) + checked;
}

void CandyMagicOne::of_load(const std::string& text) {
    const std::string checked = name + "_count_total_checked";
    il_count = read_logged("economy", "booster", name, PF::key(text, name));
    il_count_total_checked = read_logged("economy", "booster", checked, PF::key(text, checked));
}

std::string CandyMagicOne::of_get_text_count_gaming() const {
    if (il_count_gaming >= 1) return PF::tostring(il_count_gaming);
    if (il_count >= 1) return PF::tostring(il_count);
    return "";
}
