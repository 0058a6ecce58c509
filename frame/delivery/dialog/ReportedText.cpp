#include "frame/delivery/dialog/ReportedText.h"

#include "engine/core/Redaction.h"

namespace Korvane::Delivery {

std::string ReportedText::Of(std::string_view text) {
    std::string masked = Engine::Redaction::MaskSecrets(text);
    if (masked.size() <= MaxLength) return masked;
    size_t cut = MaxLength;
    // Step back over continuation bytes so no UTF-8 sequence is split.
    while (cut > 0 && (static_cast<unsigned char>(masked[cut]) & 0xC0) == 0x80) --cut;
    masked.resize(cut);
    masked += "...";
    return masked;
}

}  // namespace Korvane::Delivery
