// The ad-network manager's own enumerations, as the scene files name them.
// Only BannerSpecs reads the sizes; every banner is placed at the bottom.
#pragma once

#include "engine/reflect/enum_codec.h"
#include "engine/sdk/ad_network_types.h"

// The order sets the underlying values, from Bottom as 0 to Center as 6, so a new position belongs
// at the end if the existing values are to stay.
enum class BannerPosition { Bottom, Top, TopLeft, TopRight, BottomLeft, BottomRight, Center };
// Holds the same seven names as BannerPosition but is a type of its own: the two don't convert
// into each other, and each needs its own name table and codec.
enum class BigBannerPosition { Bottom, Top, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class BannerSize { Banner, SmartBanner, MediumRectangle, IABBanner, Leaderboard, Adaptive };
// The spelling Meduim is repeated in the name table below; the enumerator and the text there have
// to be changed together with the scenes that use it.
enum class RequestFloorType { High, Meduim, Simple };

// The SDK size a BannerSize stands for; Adaptive is the full-width anchored size.
rf::sdk::AdSize SdkSizeOf(BannerSize size);

namespace rf {

// Nothing ties this table to the enumeration, so an enumerator added above compiles without a row
// here and would then have no text.
template <>
struct EnumNames<BannerPosition> {
  static constexpr std::pair<BannerPosition, const char*> values[] = {
      {BannerPosition::Bottom, "Bottom"},         {BannerPosition::Top, "Top"},
      {BannerPosition::TopLeft, "TopLeft"},       {BannerPosition::TopRight, "TopRight"},
      {BannerPosition::BottomLeft, "BottomLeft"}, {BannerPosition::BottomRight, "BottomRight"},
      {BannerPosition::Center, "Center"}};
};
// The codec takes its texts from the EnumNames table, which is therefore specialised first.
template <>
struct Codec<BannerPosition> : NamedEnumCodec<BannerPosition> {};

template <>
struct EnumNames<BigBannerPosition> {
  static constexpr std::pair<BigBannerPosition, const char*> values[] = {
      {BigBannerPosition::Bottom, "Bottom"},
      {BigBannerPosition::Top, "Top"},
      {BigBannerPosition::TopLeft, "TopLeft"},
      {BigBannerPosition::TopRight, "TopRight"},
      {BigBannerPosition::BottomLeft, "BottomLeft"},
      {BigBannerPosition::BottomRight, "BottomRight"},
      {BigBannerPosition::Center, "Center"}};
};
template <>
struct Codec<BigBannerPosition> : NamedEnumCodec<BigBannerPosition> {};

template <>
struct EnumNames<BannerSize> {
  static constexpr std::pair<BannerSize, const char*> values[] = {
      {BannerSize::Banner, "Banner"},
      {BannerSize::SmartBanner, "SmartBanner"},
      {BannerSize::MediumRectangle, "MediumRectangle"},
      {BannerSize::IABBanner, "IABBanner"},
      {BannerSize::Leaderboard, "Leaderboard"},
      {BannerSize::Adaptive, "Adaptive"}};
};
template <>
struct Codec<BannerSize> : NamedEnumCodec<BannerSize> {};

template <>
struct EnumNames<RequestFloorType> {
  static constexpr std::pair<RequestFloorType, const char*> values[] = {
      {RequestFloorType::High, "High"},
      {RequestFloorType::Meduim, "Meduim"},
      {RequestFloorType::Simple, "Simple"}};
};
template <>
struct Codec<RequestFloorType> : NamedEnumCodec<RequestFloorType> {};

}  // namespace rf
