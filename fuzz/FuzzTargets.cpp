/*
 * Holds the fixed table that ties a target's name to its body, and looks names up in it. The table
 * lives as long as the program, so spans and pointers into it may be kept. A new target needs its
 * entry and a higher array size: an entry too many does not compile.
 */
#include "fuzz/FuzzTargets.h"

#include <array>

#include "fuzz/AccountRecordsFuzzTarget.h"
#include "fuzz/ContestRecordsFuzzTarget.h"
#include "fuzz/HubProtocolFuzzTarget.h"
#include "fuzz/HubRecordsFuzzTarget.h"
#include "fuzz/HubStreamFuzzTarget.h"
#include "fuzz/ImageFuzzTarget.h"
#include "fuzz/JsonFuzzTarget.h"
#include "fuzz/PreferencesFuzzTarget.h"
#include "fuzz/SettingsFuzzTarget.h"

namespace Fuzz {
namespace {

// The names are those of the folders of seeds and kept inputs (fuzz/corpus/<name>, fuzz/regressions/<name>).
constexpr std::array<FuzzTargets::Target, 10> Targets{{
    {"hub_stream", &HubStreamFuzzTarget::Run},
    {"hub_protocol", &HubProtocolFuzzTarget::Run},
    {"hub_records", &HubRecordsFuzzTarget::Run},
    {"contest_records", &ContestRecordsFuzzTarget::Run},
    {"json", &JsonFuzzTarget::Run},
    {"png", &ImageFuzzTarget::RunPng},
    {"jpeg", &ImageFuzzTarget::RunJpeg},
    {"settings", &SettingsFuzzTarget::Run},
    {"preferences", &PreferencesFuzzTarget::Run},
    {"account_records", &AccountRecordsFuzzTarget::Run},
}};

}  // namespace

std::span<const FuzzTargets::Target> FuzzTargets::All() { return Targets; }

// The match is exact and case-sensitive: "png" finds its entry, "PNG" gives null.
const FuzzTargets::Target* FuzzTargets::Find(std::string_view name) {
    for (const auto& target : Targets) {
        if (target.name == name) return &target;
    }
    return nullptr;
}

}  // namespace Fuzz
