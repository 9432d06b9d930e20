// The table maintenance that the engine cannot do yet. Each operation is refused before it touches the table.

#include "engine/cursor/local_cursor.h"

namespace dovudu {

void TDOVUDULocalCursor::AlterTable(TableStructure, const TextIndexChanges&, bool) {
    Raise(DOVUDU_OSEACCES);
}
int TDOVUDULocalCursor::OptimizeTable(std::string_view, bool) {
    Raise(DOVUDU_OSEACCES);
}
bool TDOVUDULocalCursor::RepairTable(RepairOptions) {
    Raise(DOVUDU_OSEACCES);
}
void TDOVUDULocalCursor::UpgradeTable() {
    Raise(DOVUDU_OSEACCES);
}
void TDOVUDULocalCursor::CopyTable(std::string_view, std::string_view, CopyOptions) {
    Raise(DOVUDU_OSEACCES);
}
int TDOVUDULocalCursor::ImportTable(const TextFileOptions&) {
    Raise(DOVUDU_OSEACCES);
}
int TDOVUDULocalCursor::ExportTable(const TextFileOptions&) {
    Raise(DOVUDU_OSEACCES);
}
Bytes TDOVUDULocalCursor::SaveToStream(StreamMode) {
    Raise(DOVUDU_OSEACCES);
}
void TDOVUDULocalCursor::LoadFromStream(ConstByteSpan, StreamMode) {
    Raise(DOVUDU_OSEACCES);
}

}  // namespace dovudu
