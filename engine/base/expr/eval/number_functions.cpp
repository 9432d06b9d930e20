#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "engine/base/expr/eval/arithmetic.h"
#include "engine/base/expr/eval/functions.h"

namespace dovudu {
namespace {

using Token = TDOVUDUExprToken;
using Real = long double;
using std::numbers::pi_v;

Real RealArgument(const Token& call, std::size_t index) {
    return ArgumentValue(call, index).AsReal();
}

ValueType LikeArgument(const Token& call) {
    const ValueType& type = ArgumentValue(call, 0);
    return type.dataType == DataType::Unknown ? TypeOf(DataType::Float) : type;
}

ValueType ModType(const Token& call) {
    return ArithmeticType(eoMOD, ArgumentValue(call, 0), ArgumentValue(call, 1));
}

void Abs(Token& call, const Evaluator&) {
    EvaluateSign(RealArgument(call, 0) < 0 ? eoMINUS : eoPLUS, ArgumentValue(call, 0), call.value);
}

// Whole numbers stay as they are, whatever the number of places.
template <double (*cutFloat)(double, int), Currency (*cutDecimal)(Currency, int)>
void Cut(Token& call, const Evaluator&) {
    const std::int64_t places = call.arguments.size() > 1 ? ArgumentValue(call, 1).integer : 0;
    const int decimals = static_cast<int>(std::clamp<std::int64_t>(places, -100, 100));
    NativeValue& value = call.value = ArgumentValue(call, 0);
    if (value.dataType == DataType::Float) {
        value.real = cutFloat(value.real, decimals);
    } else if (value.dataType == DataType::Bcd) {
        value.integer = cutDecimal({value.integer}, decimals).scaled;
    }
}

void Mod(Token& call, const Evaluator&) {
    EvaluateArithmetic(eoMOD, ArgumentValue(call, 0), ArgumentValue(call, 1), call.value);
}

void CeilingOrFloor(Token& call, const Evaluator&) {
    const Real number = RealArgument(call, 0);
    const auto whole = TryRoundToInteger(call.op == eoCEILING ? std::ceil(number) : std::floor(number));
    if (!whole) {
        RaiseInvalidOperation();
    }
    call.value.SetInteger(*whole);
}

void Sign(Token& call, const Evaluator&) {
    const Real number = RealArgument(call, 0);
    call.value.SetInteger((number > 0) - (number < 0));
}

// The two ways in which a function of one number meets an argument outside its domain.
template <Real (*function)(Real)>
void OrError(Token& call, const Evaluator&) {
    SetFinite(call.value, static_cast<double>(function(RealArgument(call, 0))));
}

template <Real (*function)(Real)>
void OrNull(Token& call, const Evaluator&) {
    const auto result = static_cast<double>(function(RealArgument(call, 0)));
    std::isfinite(result) ? call.value.SetReal(result) : call.value.SetNull();
}

template <Real (*function)(Real, Real)>
void OfTwo(Token& call, const Evaluator&) {
    SetFinite(call.value, static_cast<double>(function(RealArgument(call, 0), RealArgument(call, 1))));
}

Real Cotangent(Real angle) {
    return 1 / std::tan(angle);
}

Real Degrees(Real radians) {
    return radians * 180 / pi_v<Real>;
}

Real Radians(Real degrees) {
    return degrees * pi_v<Real> / 180;
}

void Pi(Token& call, const Evaluator&) {
    call.value.SetReal(pi_v<double>);
}

void Rand(Token& call, const Evaluator&) {
    thread_local std::mt19937_64 generator(std::random_device{}());
    const double fraction = std::uniform_real_distribution()(generator);
    const bool ranged = !call.arguments.empty() && !ArgumentValue(call, 0).isNull;
    call.value.SetReal(ranged ? static_cast<double>(std::trunc(fraction * RealArgument(call, 0))) : fraction);
}

void LastAutoInc(Token& call, const Evaluator&) {
    call.value.SetInteger(call.dataSource ? call.dataSource->LastAutoIncValue() : 0);
}

}  // namespace

std::vector<BuiltInFunction> NumberFunctions() {
    using enum ArgumentKind;
    constexpr auto kAll = ArgumentUse::Evaluated;
    constexpr auto kFloat = Returns<DataType::Float>;
    constexpr auto kInteger = Returns<DataType::Integer>;
    const std::vector<FunctionParameter> number{{Number}};
    const std::vector<FunctionParameter> places{{Number}, {Integer, "TO", ArgumentForm::Primary, true}};
    const std::vector<FunctionParameter> table{{Text, "", ArgumentForm::Primary}};
    return {
        {eoABS, {"ABS"}, number, LikeArgument, Abs},
        {eoROUND, {"ROUND"}, places, LikeArgument, Cut<RoundFloat, RoundCurr>},
        {eoTRUNCATE, {"TRUNCATE", "TRUNC"}, places, LikeArgument, Cut<TruncateFloat, TruncateCurr>},
        {eoMOD, {"MOD"}, {{Integer}, {Integer, ","}}, ModType, Mod},
        {eoCEILING, {"CEILING", "CEIL"}, number, Returns<DataType::LargeInt>, CeilingOrFloor},
        {eoFLOOR, {"FLOOR"}, number, Returns<DataType::LargeInt>, CeilingOrFloor},
        {eoSIGN, {"SIGN"}, number, kInteger, Sign},
        {eoACOS, {"ACOS"}, number, kFloat, OrNull<acosl>},
        {eoASIN, {"ASIN"}, number, kFloat, OrNull<asinl>},
        {eoCOT, {"COT"}, number, kFloat, OrNull<Cotangent>},
        {eoEXP, {"EXP"}, number, kFloat, OrNull<expl>},
        {eoLOG, {"LOG"}, number, kFloat, OrNull<logl>},
        {eoLOG10, {"LOG10"}, number, kFloat, OrNull<log10l>},
        {eoATAN, {"ATAN"}, number, kFloat, OrError<atanl>},
        {eoCOS, {"COS"}, number, kFloat, OrError<cosl>},
        {eoSIN, {"SIN"}, number, kFloat, OrError<sinl>},
        {eoTAN, {"TAN"}, number, kFloat, OrError<tanl>},
        {eoSQRT, {"SQRT"}, number, kFloat, OrError<sqrtl>},
        {eoDEGREES, {"DEGREES"}, number, kFloat, OrError<Degrees>},
        {eoRADIANS, {"RADIANS"}, number, kFloat, OrError<Radians>},
        {eoATAN2, {"ATAN2"}, {{Number}, {Number, ","}}, kFloat, OfTwo<atan2l>},
        {eoPOWER, {"POWER"}, {{Number}, {Number, "TO"}}, kFloat, OfTwo<powl>},
        {eoPI, {"PI"}, {}, kFloat, Pi},
        {eoRAND, {"RAND"}, {{Integer, "", ArgumentForm::Additive, true}}, kFloat, Rand, kAll},
        {eoLASTAUTOINC, {"LASTAUTOINC"}, table, kInteger, LastAutoInc, kAll},
        {eoIDENTCURRENT, {"IDENT_CURRENT"}, table, kInteger, LastAutoInc, kAll},
    };
}

}  // namespace dovudu
