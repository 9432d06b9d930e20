#include <cmath>

#include "engine/base/expr/eval/arithmetic.h"
#include "engine/base/expr/eval/functions.h"
#include "engine/base/values/date_time.h"

namespace dovudu {
namespace {

using Token = TDOVUDUExprToken;

int PartOfDate(TDOVUDUExprOperator op, std::int32_t day) {
    switch (op) {
        case eoEXTRACTYEAR: return DecodeDate(day).year;
        case eoEXTRACTMONTH: return DecodeDate(day).month;
        case eoEXTRACTWEEK: return ISOWeekNumber(day);
        case eoEXTRACTDAY: return DecodeDate(day).day;
        case eoEXTRACTDAYOFWEEK: return ISODayOfWeek(day);
        default: return ISODayOfYear(day);
    }
}

// A time has no date, and neither has a day outside the calendar: their parts are 0.
void ExtractFromDate(Token& call, const Evaluator&) {
    const NativeValue& moment = ArgumentValue(call, 0);
    const std::int64_t day = moment.dataType == DataType::TimeStamp ? moment.integer / kMSecsPerDay : moment.integer;
    const bool dated = moment.dataType != DataType::Time && day >= 1 && day <= kLastDay;
    call.value.SetInteger(dated ? PartOfDate(call.op, static_cast<std::int32_t>(day)) : 0);
}

// The whole `unit`s that are left of a span once the whole `largerUnit`s are taken out.
template <std::int64_t largerUnit, std::int64_t unit>
void ExtractFromTime(Token& call, const Evaluator&) {
    const NativeValue& moment = ArgumentValue(call, 0);
    const std::int64_t time = moment.dataType == DataType::Date ? 0 : moment.integer % kMSecsPerDay + kMSecsPerDay;
    call.value.SetInteger(time % largerUnit / unit);
}

template <std::int64_t largerUnit, std::int64_t unit>
void PartOfSpan(Token& call, const Evaluator&) {
    const auto span = TryRoundToInteger(std::trunc(ArgumentValue(call, 0).AsReal()));
    if (!span) {
        RaiseInvalidOperation();
    }
    call.value.SetInteger(*span % largerUnit / unit);
}

void CurrentDate(Token& call, const Evaluator&) {
    call.value.SetInteger(DayOf(CurrentTimeStamp()));
}

void CurrentTime(Token& call, const Evaluator&) {
    call.value.SetInteger(TimeOf(CurrentTimeStamp()));
}

void CurrentMoment(Token& call, const Evaluator&) {
    call.value.SetInteger(CurrentTimeStamp());
}

}  // namespace

std::vector<BuiltInFunction> DateFunctions() {
    constexpr auto kInteger = Returns<DataType::Integer>;
    constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max();
    const std::vector<FunctionParameter> span{{ArgumentKind::Milliseconds}};
    const auto extract = [](TDOVUDUExprOperator op, std::string_view keyword, auto compute) {
        return BuiltInFunction{.op = op,
                               .names = {"EXTRACT"},
                               .parameters = {{ArgumentKind::Moment, "FROM"}},
                               .resultType = kInteger,
                               .compute = compute,
                               .keyword = keyword};
    };
    return {
        extract(eoEXTRACTYEAR, "YEAR", ExtractFromDate),
        extract(eoEXTRACTMONTH, "MONTH", ExtractFromDate),
        extract(eoEXTRACTWEEK, "WEEK", ExtractFromDate),
        extract(eoEXTRACTDAY, "DAY", ExtractFromDate),
        extract(eoEXTRACTDAYOFWEEK, "DAYOFWEEK", ExtractFromDate),
        extract(eoEXTRACTDAYOFYEAR, "DAYOFYEAR", ExtractFromDate),
        extract(eoEXTRACTHOUR, "HOUR", ExtractFromTime<kMSecsPerDay, kMSecsPerHour>),
        extract(eoEXTRACTMINUTE, "MINUTE", ExtractFromTime<kMSecsPerHour, kMSecsPerMinute>),
        extract(eoEXTRACTSECOND, "SECOND", ExtractFromTime<kMSecsPerMinute, kMSecsPerSecond>),
        extract(eoEXTRACTMSECOND, "MSECOND", ExtractFromTime<kMSecsPerSecond, 1>),
        {eoMSECSYEARS, {"YEARSFROMMSECS"}, span, kInteger, PartOfSpan<kForever, kMSecsPerYear>},
        {eoMSECSDAYS, {"DAYSFROMMSECS"}, span, kInteger, PartOfSpan<kMSecsPerYear, kMSecsPerDay>},
        {eoMSECSHOURS, {"HOURSFROMMSECS"}, span, kInteger, PartOfSpan<kMSecsPerDay, kMSecsPerHour>},
        {eoMSECSMINS, {"MINSFROMMSECS"}, span, kInteger, PartOfSpan<kMSecsPerHour, kMSecsPerMinute>},
        {eoMSECSSECS, {"SECSFROMMSECS"}, span, kInteger, PartOfSpan<kMSecsPerMinute, kMSecsPerSecond>},
        {eoMSECSMSECS, {"MSECSFROMMSECS"}, span, kInteger, PartOfSpan<kMSecsPerSecond, 1>},
        {eoCURDATE, {"CURRENT_DATE"}, {}, Returns<DataType::Date>, CurrentDate},
        {eoCURTIME, {"CURRENT_TIME"}, {}, Returns<DataType::Time>, CurrentTime},
        {eoCURTIMESTAMP, {"CURRENT_TIMESTAMP"}, {}, Returns<DataType::TimeStamp>, CurrentMoment},
    };
}

}  // namespace dovudu
