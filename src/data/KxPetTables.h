#pragma once
// The eight characters' shared tables. Each screen says whether it indexes
// them by character index (character id - 1) or by catalogue position.
#include <array>

inline constexpr int kPetCount = 8;

inline constexpr std::array<const char*, kPetCount> kPetNameKeys = {"pet01Name", "pet02Name", "pet03Name", "pet04Name",
                                                                    "pet05Name", "pet06Name", "pet07Name", "pet08Name"};
inline constexpr std::array<const char*, kPetCount> kPetSmallPictures = {
    "sd_miao.png", "sd_woniu.png", "sd_xiong.png", "sd_laoshu.png",
    "sd_zhu.png",  "sd_JS.png",    "sd_nvwa.png",  "sd_damiao.png"};
inline constexpr std::array<const char*, kPetCount> kPetFigurePictures = {
    "xiaomao.png", "woniu.png",    "xiaoxiong.png", "laoshu.png",
    "xiaozhu.png", "jiangshi.png", "nvwa.png",      "xiaojingling.png"};
// Localized base names (see KxLocalize::locPictureFile).
inline constexpr std::array<const char*, kPetCount> kPetNamePictures = {
    "xiaomao_m", "woniu_m", "xiaoxiong_m", "laoshu_m", "xiaozhu_m", "jiangshi_m", "chouwa_m", "xiaojingling_m"};
// Each animation file is the name followed by ".ExportJson".
inline constexpr std::array<const char*, kPetCount> kPetArmatureNames = {
    "SKARN_MIAO", "skarn_woniu",    "SKARN_XIONG",  "SKARN_laoshu",
    "skarn_zhu",  "SKARN_jiangshi", "skarn_chouwa", "SKARN_damiao"};
inline constexpr std::array<const char*, kPetCount> kPetSkillKeys = {"skill0", "skill0",  "skill0",  "skill0",
                                                                     "skill0", "skill01", "skill02", "skill03"};
// Texts of analytics events only.
inline constexpr std::array<const char*, kPetCount> kPetAnalyticsNames = {"乖乖咪", "蜗牛大叔", "憨熊",   "肥鼠",
                                                                          "小黑",   "小鬼",     "小疯子", "精灵鼠"};

// A character index from outside (stored, chosen or received) outside 0..7 reads as 0.
inline constexpr int kxPetIndexOrZero(long long index) { return index >= 0 && index < kPetCount ? int(index) : 0; }
