#include "engine/remote/protocol/admin_requests.h"

namespace dovudu {
namespace {

// Visits each member with its offset, and a text also with its capacity.
void ForEachMember(auto& record, auto visitNumber, auto visitText) {
    visitNumber(0, record.dateTime);
    visitNumber(8, record.category);
    visitNumber(9, record.eventType);
    visitText(10, 255, record.text);
    visitNumber(266, record.serverVersion);
    visitNumber(274, record.clientVersion);
    visitText(282, 60, record.clientAddress);
    visitNumber(343, record.clientEncrypted);
    visitText(344, 30, record.clientUser);
    visitNumber(375, record.clientRequest);
    visitText(377, 30, record.clientRequestName);
    visitNumber(408, record.clientThread);
    visitNumber(412, record.clientSession);
}

}  // namespace

LogRecordBytes EncodeLogRecord(const TLogRecord& record) {
    LogRecordBytes bytes{};
    ForEachMember(
        record, [&]<typename T>(int offset, const T& number) { WriteLE<T>(&bytes[offset], number); },
        [&](int offset, int capacity, const std::string& text) { WriteShortString(&bytes[offset], capacity, text); });
    return bytes;
}

TLogRecord DecodeLogRecord(const LogRecordBytes& bytes) {
    TLogRecord record;
    ForEachMember(
        record,
        [&]<typename T>(int offset, T& number) {
            number = sizeof(T) == 1 ? static_cast<T>(bytes[offset]) : ReadLE<T>(&bytes[offset]);
        },
        [&](int offset, int capacity, std::string& text) { text = ReadShortString(&bytes[offset], capacity); });
    return record;
}

}  // namespace dovudu
