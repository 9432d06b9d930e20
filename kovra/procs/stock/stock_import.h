#pragma once

// Reading a supplier's price list: one item a line of delimited text, matched to the items by manufacturer and supplier
// part number.

#include <array>
#include <map>
#include <optional>

#include "kovra/procs/company.h"
#include "kovra/procs/company/datasets.h"

namespace kovra {

struct ImportFormat {
    char separator = ',';
    char qualifier = '"';
    QString trueValue = "Y";  // a Boolean is true exactly when its value is this, in either case
};

// The lines of a file: as UTF-8 when it is that, else as the bytes of Windows-1252. CR LF, LF or CR alone ends a line.
// Throws UserError when it cannot be read.
QStringList ReadImportLines(const QString& path);

// The values of one line, blanks kept. A qualifier that is not closed, a NUL or a character that Windows-1252 does not
// define throws UserError with the reason.
QStringList SplitImportLine(const QString& line, const ImportFormat& format);

// The columns of Stock that a file's columns can be mapped to, in the order offered: the manufacturer and the supplier
// part number first. Code columns take the code's id.
const std::vector<QString>& ImportableFields();

// The value for a field of that type: text as it stands, a whole number or 0, a decimal number in the user's locale
// rounded to 2 places (0 when empty), a Boolean by the true value. Dates and pictures are not imported: null. None
// when a decimal number cannot be read: a line is refused rather than take 0 for a price it does not show.
std::optional<Value> ImportedValue(const QString& text, FieldType type, const ImportFormat& format);

// Which selling prices a cost from the file prices anew by the manufacturer's mark-ups.
struct ImportPricing {
    bool byMarkups = false;
    bool wholesale = true;
    bool retail = true;
    std::array<bool, 4> levels{true, true, true, true};
};

// The file's column of each mapped field of Stock.
using ImportMapping = std::map<QString, int>;

// Why a line cannot be imported, or nothing. Missing key columns, for one.
struct ImportKey {
    int manCodeId = 0;
    QString suppPartNo;  // trimmed
    QString asRead;      // as the line has it, blanks and all
};
// `manufacturer`: the one chosen for the whole file, else the mapped column gives it. The part number is trimmed at
// both ends; one that is empty or longer than its field throws UserError.
ImportKey KeyOfLine(const QStringList& values, const ImportMapping& mapping, std::optional<int> manufacturer);

// Writes the line's mapped values into `item`, a row of Stock being edited, then the prices from the mark-ups. A text
// longer than its field, or a decimal number that cannot be read, throws UserError.
void FillImportedItem(Company& company, Dataset& item, const QStringList& values, const ImportMapping& mapping,
                      const ImportFormat& format, const ImportPricing& pricing);

// Finds the item of a line's key. A stored part number matches the line's when the two are equal once trimmed at both
// ends, in any case, whatever blanks either has: items stored with blanks, as imports before part numbers were
// trimmed left them, are read once for the whole import, and the others are found through the index.
class PartNumberMatches {
public:
    explicit PartNumberMatches(Company& company);

    // Moves `items`, open on Stock.iManSuppPart, to the item that the key's line updates, and gives the part number
    // that the item is to keep; none when there is no such item. Items stored alike, as the index finds them, give the
    // first of them. Of items whose numbers differ only by their blanks (" PB-1" and "PB-1"), letter case aside, the
    // one whose number is the line's as read is the line's, then the one whose number is the line's trimmed; where
    // neither is, the line cannot tell which it is, and is refused with UserError, naming each. The number kept is
    // the line's trimmed, or as read where that is what tells the item from the others.
    std::optional<QString> Find(Company& company, CompanyTable& items, const ImportKey& key) const;

private:
    // The ids of the items stored with blanks, by manufacturer and their number trimmed and case-folded.
    std::multimap<std::pair<int, QString>, int> blanked_;
};

// The item of that key, changed by the line in one transaction; its id, or nothing when there is no such item.
std::optional<int> UpdateImportedItem(Company& company, const PartNumberMatches& matches, const ImportKey& key,
                                      const QStringList& values, const ImportMapping& mapping,
                                      const ImportFormat& format, const ImportPricing& pricing);

}  // namespace kovra
