#include "engine/cursor/maintenance/record_copier.h"

#include <algorithm>

#include "engine/base/values/conversions.h"
#include "engine/cursor/records/field_access.h"

namespace dovudu {

RecordCopier::RecordCopier(TDOVUDULocalCursor& source, TDOVUDULocalCursor& target, std::vector<int> targetFields,
                           DataLoss* loss)
    : source_(source),
      target_(target),
      targetFields_(std::move(targetFields)),
      loss_(loss),
      sourceRecord_(source.RecordSize()),
      targetRecord_(target.RecordSize()) {}

int RecordCopier::Run(ProgressMeter& progress) {
    // These records are not new ones of the session.
    std::int32_t& lastAutoInc = target_.Database().Session().sessionLastAutoInc;
    const ScopeExit restore([&lastAutoInc, before = lastAutoInc] { lastAutoInc = before; });

    const int total = source_.RecordCount();
    int written = 0;
    source_.SetToBegin();
    for (int read = 1; (!loss_ || loss_->Accepted()) && source_.GetNextRecord(sourceRecord_) == ReadResult::Ok;
         ++read) {
        try {
            written += CopyRecord() ? 1 : 0;
        } catch (const EDOVUDUEngineError& error) {
            if (!Excuse(error)) {
                throw;
            }
        }
        progress.Advance(read, total);
    }
    target_.Table().Data().EditHeader().lastRecordId = source_.GetDataHeader().lastRecordId;
    return written;
}

bool RecordCopier::CopyRecord() {
    const ScopeExit freeValues([this] { target_.FreeAllBlobs(false); });
    target_.InitRecord(targetRecord_);
    for (std::size_t i = 0; const TDOVUDUFieldDefinition& from : source_.Fields()) {
        const int to = targetFields_[i++];
        const bool carried = to != 0 ? CopyValue(from, target_.GetFieldDefinition(to)) : from.hidden;
        if (!carried && loss_ && !loss_->Ask(to != 0 ? dlFieldConversion : dlFieldDeletion, from.fieldName)) {
            return false;
        }
    }
    PutRecordID(targetRecord_.data(), GetRecordID(sourceRecord_.data()));
    target_.AppendRecord(targetRecord_, {.refreshFilter = false, .skipAutoInc = loss_ == nullptr});
    return true;
}

bool RecordCopier::CopyValue(const TDOVUDUFieldDefinition& from, const TDOVUDUFieldDefinition& to) {
    const std::optional<ConstByteSpan> data = InternalGetField(from, sourceRecord_.data());
    if (!data || (!from.IsBlob() && TypeOf(from) == TypeOf(to))) {
        InternalPutField(to, targetRecord_.data(), data, false);
        return true;
    }
    if (to.IsBlob()) {
        target_.PutBlobValue(to, targetRecord_,
                             from.IsBlob() ? ConstByteSpan(source_.GetBlobValue(from, sourceRecord_)) : *data);
        return true;
    }
    if (from.IsBlob() && (from.subType != SubType::Memo || to.dataType != DataType::String)) {
        return false;
    }
    NativeValue value = NullValue(TypeOf(from));
    NativeValue converted = NullValue(TypeOf(to));
    LoadFieldValue(source_, from, sourceRecord_, value);
    if (!ConvertExpression(value, converted)) {
        return false;
    }
    if (to.dataType == DataType::String) {
        InternalPutField(to, targetRecord_.data(), AsBytes(converted.bytes));
    } else {
        StoreFieldValue(target_, to, targetRecord_, converted);
    }
    return true;
}

// A record goes only with a handler's consent, a duplicate of a new unique key too.
bool RecordCopier::Excuse(const EDOVUDUEngineError& error) {
    if (!loss_ || IsTransferError(error) || !loss_->CanAsk()) {
        return false;
    }
    const int code = error.ErrorCode();
    if (code == DOVUDU_KEYVIOL) {
        loss_->Ask(dlKeyViolation, error.Context().indexName);
    } else if (code == DOVUDU_MINVALERR || code == DOVUDU_MAXVALERR || code == DOVUDU_REQDERR) {
        loss_->Ask(dlValidityCheckFail, error.Context().fieldName);
    } else {
        loss_->Ask(dlUnknown, "");
    }
    return true;
}

}  // namespace dovudu
