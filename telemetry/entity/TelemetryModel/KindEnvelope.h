#pragma once
#include "telemetry/entity/TelemetryModel/CorrelationBaseData.h"
#include "telemetry/entity/TelemetryModel/Envelope.h"
#include "telemetry/entity/TelemetryModel/EventBaseData.h"
#include "telemetry/entity/TelemetryModel/ExceptionBaseData.h"
#include "telemetry/entity/TelemetryModel/MessageBaseData.h"
#include "telemetry/entity/TelemetryModel/MetricBaseData.h"
#include "telemetry/entity/TelemetryModel/PageViewBaseData.h"
#include "telemetry/entity/TelemetryModel/RequestBaseData.h"

namespace Korvane::Entity::TelemetryModel {

// The envelope of one item kind: its name is the kind (`kType`, not written itself) and it carries the
// kind's data. The JSON writing lives in TelemetryPayloadCodec.cpp, for the seven kinds below.
template <class BaseData>
class KindEnvelope final : public Envelope {
public:
    static constexpr const char* kType = BaseData::kType;

    explicit KindEnvelope(EnvelopeTime time) : Envelope(std::string(kType), time) {}

    PayloadData<BaseData> data;

    std::optional<std::string> ToPayload() const override;
};

using EventEnvelope = KindEnvelope<EventBaseData>;
using ExceptionEnvelope = KindEnvelope<ExceptionBaseData>;
using CorrelationEnvelope = KindEnvelope<CorrelationBaseData>;
using PageViewEnvelope = KindEnvelope<PageViewBaseData>;
using MetricEnvelope = KindEnvelope<MetricBaseData>;
using RequestEnvelope = KindEnvelope<RequestBaseData>;
using TraceEnvelope = KindEnvelope<MessageBaseData>;

extern template class KindEnvelope<EventBaseData>;
extern template class KindEnvelope<ExceptionBaseData>;
extern template class KindEnvelope<CorrelationBaseData>;
extern template class KindEnvelope<PageViewBaseData>;
extern template class KindEnvelope<MetricBaseData>;
extern template class KindEnvelope<RequestBaseData>;
extern template class KindEnvelope<MessageBaseData>;

}  // namespace Korvane::Entity::TelemetryModel
