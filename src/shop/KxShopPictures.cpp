/*
 * Resolves picture names to layout sizes and builds sprites, buttons, stencils and avatars that
 * keep those sizes when the art cannot be loaded. kxShopPictureSize is the hub: it reduces a name
 * to a table key, and the sprite and button helpers hand its answer to the kx functions as the
 * fallback. A loaded picture keeps its own size, so the table matters when loading fails. Avatars
 * bypass the table and take their size from the caller.
 */
#include "src/shop/KxShopPictures.h"

#include <unordered_map>

#include "src/net/KxNetImageSprite.h"

namespace {

// The name is the exact lookup key: plain files are listed with ".png", localized ones without
// language suffix or extension. "c5_wanou_cn.png" therefore finds its entry, while "c5_wanou.png"
// does not and yields (0, 0).
struct NamedSize {
    const char* name;
    struct {
        float width, height;
    } size;
};

// Expected sizes of the screens' pictures, by file or localized base name (the
// placeholder generator reads them here too).
constexpr NamedSize kSizes[] = {
    // shared
    {"msgBoxBg.png", {640, 1136}},
    {"headDefault.png", {164, 164}},
    {"rewardsClose.png", {70, 70}},
    {"mFemale.png", {30, 30}},
    {"mMale.png", {30, 30}},
    // shop
    {"c5_bg.png", {600, 720}},
    {"c5_wanou_hui", {150, 70}},
    {"c5_wanou", {150, 70}},
    {"c5_zhuangshi_hui", {150, 70}},
    {"c5_zhuangshi", {150, 70}},
    {"c5_jinbi.png", {200, 50}},
    {"c5_tuichu.png", {70, 70}},
    {"c5_jiantouL.png", {50, 80}},
    {"c5_jiantouR.png", {50, 80}},
    {"c5_ban.png", {258, 458}},
    {"c5_anniu.png", {180, 70}},
    {"c5_anniu_hui.png", {180, 70}},
    {"c5_watchAds.png", {180, 60}},
    {"paid_bar.png", {500, 120}},
    {"paid_button1.png", {140, 60}},
    {"paid_button2.png", {140, 60}},
    {"match_card.png", {90, 90}},
    {"paid_xiaohua.png", {90, 90}},
    {"reward_glod.png", {200, 200}},
    // characters
    {"sd_miao.png", {180, 180}},
    {"sd_woniu.png", {180, 180}},
    {"sd_xiong.png", {180, 180}},
    {"sd_laoshu.png", {180, 180}},
    {"sd_zhu.png", {180, 180}},
    {"sd_JS.png", {180, 180}},
    {"sd_nvwa.png", {180, 180}},
    {"sd_damiao.png", {180, 180}},
    // chooser
    {"xiaomao.png", {150, 200}},
    {"woniu.png", {150, 200}},
    {"xiaoxiong.png", {150, 200}},
    {"laoshu.png", {150, 200}},
    {"xiaozhu.png", {150, 200}},
    {"jiangshi.png", {150, 200}},
    {"nvwa.png", {150, 200}},
    {"xiaojingling.png", {150, 200}},
    {"xiaomao_m", {120, 40}},
    {"woniu_m", {120, 40}},
    {"xiaoxiong_m", {120, 40}},
    {"laoshu_m", {120, 40}},
    {"xiaozhu_m", {120, 40}},
    {"jiangshi_m", {120, 40}},
    {"chouwa_m", {120, 40}},
    {"xiaojingling_m", {120, 40}},
    {"gbb.png", {600, 900}},
    {"wdjs", {300, 60}},
    {"cansai", {240, 90}},
    {"cansai_hui", {240, 90}},
    {"jianjie", {100, 40}},
    {"jianjie_hui", {100, 40}},
    {"sai", {40, 40}},
    {"dipan.png", {160, 60}},
    {"dipan2.png", {160, 60}},
    {"jiantou - zuo.png", {60, 80}},
    {"jiantou - you.png", {60, 80}},
    {"xr_tsk.png", {420, 400}},
    {"jianjie_prf", {200, 50}},
    {"jianjie_tuichu.png", {60, 60}},
    // lucky box
    {"rewardsBox.png", {500, 500}},
    {"viewAdButton.png", {260, 80}},
    {"viewAdButton_h.png", {260, 80}},
    {"viewAdIcon.png", {40, 40}},
    {"reward_guang.png", {300, 300}},
    {"reward_guang1.png", {300, 300}},
    {"reward_guang2.png", {300, 300}},
    {"reward_flower.png", {100, 100}},
    // history
    {"record_bg.png", {600, 900}},
    {"record_title", {300, 60}},
    {"record_cell_bg.png", {600, 164}},
    {"record_cell_mask.png", {600, 164}},
    {"record_win.png", {80, 80}},
    {"record_detailBg.png", {600, 900}},
    {"record_detail_title.png", {300, 60}},
    {"record_detail_head_mask.png", {52, 52}},
    {"record_detail_mask.png", {600, 900}},
    {"facebookIcon.png", {40, 40}},
    {"record_shareBt.png", {300, 80}},
    {"shuiyin.png", {200, 40}},
};

// A localized name "base_cn.png" / "_en.png" / "_ar.png" counts as its base.
std::string baseName(const std::string& file) {
    for (const char* suffix : {"_cn.png", "_en.png", "_ar.png"}) {
        const std::string s(suffix);
        // The length test comes first because the subtraction after it is unsigned and would wrap
        // for a shorter name. Being strict, it also keeps a name that is nothing but a suffix from
        // turning into an empty key.
        if (file.size() > s.size() && file.compare(file.size() - s.size(), s.size(), s) == 0) {
            return file.substr(0, file.size() - s.size());
        }
    }
    return file;
}

// The "an_" variants of the chooser's pictures keep their plain picture's size.
std::string plainName(const std::string& file) { return file.compare(0, 3, "an_") == 0 ? file.substr(3) : file; }

}  // namespace

// The "an_" prefix goes first, then the language suffix: "an_xiaomao_m_en.png" becomes
// "xiaomao_m_en.png", which is not listed, then "xiaomao_m", which gives 120 x 40.
engine::Size kxShopPictureSize(const std::string& file) {
    // Built once, on the first call. emplace keeps the first entry of a name, so a later duplicate
    // in the table would have no effect.
    static const std::unordered_map<std::string, engine::Size> sizes = [] {
        std::unordered_map<std::string, engine::Size> m;
        for (const NamedSize& s : kSizes) m.emplace(s.name, engine::Size(s.size.width, s.size.height));
        return m;
    }();
    const std::string plain = plainName(file);
    // The full name is tried before its base, so an entry for one language would win over the
    // shared one.
    for (const std::string& key : {plain, baseName(plain)}) {
        auto it = sizes.find(key);
        if (it != sizes.end()) return it->second;
    }
    return engine::Size();
}

engine::Sprite* kxShopSprite(const std::string& file) { return kxSprite(file, kxShopPictureSize(file)); }

void kxShopSetPicture(engine::Sprite* sprite, const std::string& file, const engine::Size& fallback) {
    if (!sprite) return;
    kxSetSprite(sprite, file);
    // kxSetSprite returns nothing, so the texture tells whether the picture loaded.
    if (sprite->getTexture()) return;
    // Missing: the size this picture would have, not the one shown before.
    const engine::Size expected = kxShopPictureSize(file);
    // This must follow kxSetSprite, which puts the previous size back on failure. One positive
    // dimension is enough to prefer the table; an unknown name gives (0, 0) and takes the
    // fallback.
    sprite->setContentSize(expected.width > 0 || expected.height > 0 ? expected : fallback);
}

// The size is looked up for the normal picture alone; kxButton reuses that face's size for the
// other two, whatever the table lists for them.
engine::MenuItemSprite* kxShopButton(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, engine::MenuItem::Callback callback) {
    return kxButton(normal, selected, disabled, kxShopPictureSize(normal), std::move(callback));
}

engine::Node* kxShopStencil(const std::string& file) {
    // Sprite::create is called directly because kxShopSprite would answer a failed load with an
    // empty sprite, and the plain node below would not be reached.
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    engine::Node* node = engine::Node::create();
    node->setName(file);
    node->setContentSize(kxShopPictureSize(file));
    return node;
}

// With a null parent the sprite is still created, positioned and returned, but z goes unused.
engine::Sprite* kxShopAddSprite(engine::Node* parent, const std::string& file, float x, float y, int z) {
    return kxAddSprite(parent, file, kxShopPictureSize(file), x, y, z);
}

// The caller's size applies here, not the 164 x 164 listed for the default head.
engine::Node* kxShopAvatar(const std::string& url, const engine::Size& size) {
    if (KxNetImageSprite* avatar = KxNetImageSprite::create(url.c_str(), "headDefault.png", size, true)) return avatar;
    return kxSprite("headDefault.png", size);
}
