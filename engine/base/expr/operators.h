#pragma once

#include <cstdint>

namespace dovudu {

// The kind of a node. The numbers of both enumerations travel in packed expressions.
enum TDOVUDUExprTokenType : std::uint8_t {
    etNULL,
    etUNARY,      // NOT or a sign; the operand is the left child
    etBINARY,     // arithmetic, AND, OR, comparisons, IS NULL
    etCOMPARE,    // = or <> of strings that ignores case or compares a prefix
    etEXTBINARY,  // LIKE, IN, BETWEEN; argument 0 is the tested value
    etFIELD,      // a field, "*" or a sub-select
    etCONST,      // a literal or a parameter
    etTUPLE,
    etFUNC,
};

// clang-format off
enum TDOVUDUExprOperator : std::uint8_t {
    eoNOTDEFINED, eoISBLANK, eoNOTBLANK, eoEQ, eoNE, eoGT, eoLT, eoGE, eoLE, eoNOT, eoAND, eoOR, eoTUPLE, eoFIELD,
    eoCONST, eoMINUS, eoPLUS, eoADD, eoSUB, eoMUL, eoDIV, eoSUM, eoRUNSUM, eoCOUNT, eoMIN, eoMAX, eoAVG, eoSTDDEV,
    eoLIKE, eoIN, eoSUBIN, eoUPPER, eoLOWER, eoBETWEEN, eoNOTBETWEEN, eoNOTLIKE, eoNOTIN, eoNOTSUBIN, eoSUBSTRING,
    eoREPLACE, eoPOS, eoOCCURS, eoTRIMLEADING, eoTRIMTRAILING, eoTRIMBOTH, eoLENGTH, eoLEFT, eoRIGHT, eoREPEAT,
    eoCONCAT, eoCAST, eoEXTRACTYEAR, eoEXTRACTMONTH, eoEXTRACTWEEK, eoEXTRACTDAY, eoEXTRACTDAYOFWEEK,
    eoEXTRACTDAYOFYEAR, eoEXTRACTHOUR, eoEXTRACTMINUTE, eoEXTRACTSECOND, eoEXTRACTMSECOND, eoMSECSYEARS, eoMSECSDAYS,
    eoMSECSHOURS, eoMSECSMINS, eoMSECSSECS, eoMSECSMSECS, eoIF, eoCOALESCE, eoIFNULL, eoABS, eoROUND, eoMOD, eoACOS,
    eoASIN, eoATAN, eoATAN2, eoCEILING, eoCOS, eoCOT, eoDEGREES, eoEXP, eoFLOOR, eoLOG, eoLOG10, eoPI, eoPOWER,
    eoRADIANS, eoRAND, eoSIGN, eoSIN, eoSQRT, eoTAN, eoTRUNCATE, eoTEXTSEARCH, eoTEXTOCCURS, eoLASTAUTOINC,
    eoIDENTCURRENT, eoCUSTOMFUNC, eoCURDATE, eoCURTIME, eoCURTIMESTAMP, eoCURGUID, eoSUBEXISTS, eoNOTSUBEXISTS,
    eoNULLIF, eoCASE, eoCASEOPTION, eoCASERESULT, eoLIST,
};
// clang-format on

constexpr bool IsComparison(TDOVUDUExprOperator op) {
    return op >= eoEQ && op <= eoLE;
}
constexpr bool IsLogical(TDOVUDUExprOperator op) {
    return op >= eoNOT && op <= eoOR;
}
constexpr bool IsAggregate(TDOVUDUExprOperator op) {
    return (op >= eoSUM && op <= eoSTDDEV) || op == eoLIST;
}

// The comparison that means the same when its operands change sides.
constexpr TDOVUDUExprOperator ReverseBinaryOperator(TDOVUDUExprOperator op) {
    switch (op) {
        case eoGT: return eoLT;
        case eoLT: return eoGT;
        case eoGE: return eoLE;
        case eoLE: return eoGE;
        default: return op;
    }
}

}  // namespace dovudu
