/*
 * Views the members of Rights as one array and hands out spans of it cut at named rights, so the
 * order of declaration decides which span holds a right.
 */
#include "kovra/schema/rights.h"

#include <algorithm>
#include <array>
#include <bit>

namespace kovra {
namespace {

const Right* PositionOf(const Right& right) {
    return &*std::ranges::find(AllRights(), right.id, &Right::id);
}

}  // namespace

std::span<const Right> AllRights() {
    // bit_cast compiles only if both sizes are equal; the static copy keeps the spans valid after
    // the call.
    static const auto kRights = std::bit_cast<std::array<Right, sizeof(RightList) / sizeof(Right)>>(Rights);
    return kRights;
}

std::span<const Right> SeededRights() {
    // The end is exclusive: OverrideCustomerSpecs itself is left out.
    return {AllRights().data(), PositionOf(Rights.OverrideCustomerSpecs)};
}

std::span<const Right> LaterRights() {
    return {PositionOf(Rights.CleanCustomerAllocations), AllRights().data() + AllRights().size()};
}

}  // namespace kovra
