/*
 * Passes voice names through unchanged until SetInstance installs another naming, which Get then
 * returns instead of its own static plain object. The installed pointer is not owned, so it must
 * outlive its use here.
 */
#include "Common/ScriptModel/MQVoiceNames.h"

namespace {
const MQVoiceNames* gInstalled = nullptr;
}

MQVoiceNames::~MQVoiceNames() = default;

std::string MQVoiceNames::GetVoiceNameOrDefault(const std::string& voice) const { return voice; }

std::string MQVoiceNames::FindVoiceOrName(const std::string& name) const { return name; }

void MQVoiceNames::SetInstance(const MQVoiceNames* names) { gInstalled = names; }

const MQVoiceNames& MQVoiceNames::Get()
{
    static const MQVoiceNames plain;
    return gInstalled ? *gInstalled : plain;
}
