/*
 * Supplies two kinds of test table: a varied one with conditions to filter it by, and a plain one
 * of notes. Rows follow from their number, so a test can compute again what it should find. The
 * sample's structure, rows and conditions depend on each other: values stand in field order, and
 * conditions call fields by name. Reordering or renaming a field means changing all three.
 */
#include "sample_table.h"

#include <fmt/format.h>

namespace testing_support {

using namespace dovudu;

TableStructure SampleStructure() {
    TableStructure structure = StructureOf(
        {FieldOf("Id", DataType::Integer, 0, SubType::AutoInc), FieldOf("Name", DataType::String, 120),
         FieldOf("Qty", DataType::SmallInt), FieldOf("Price", DataType::Bcd), FieldOf("Rate", DataType::Float),
         FieldOf("Due", DataType::Date), FieldOf("Opens", DataType::Time), FieldOf("Sold", DataType::TimeStamp),
         FieldOf("Live", DataType::Boolean), FieldOf("Big", DataType::LargeInt),
         FieldOf("Note", DataType::Blob, 0, SubType::Memo), FieldOf("Pic", DataType::Blob)},
        IndexOn("", {1}), {IndexOn("ByName", {2}, true), IndexOn("ByQty", {-3, 4, 5, 8, 2})});
    // Small blocks let short values fill more than one: the longest memo, 68 characters, does not
    // fit in 64 bytes.
    structure.settings = {.localeId = 1033, .indexPageSize = 1024, .blobBlockSize = 64};
    // `fields` counts from 0 but the indexes count from 1: `fields[2]` is Qty, which ByQty calls
    // 3. Likewise `fields[11]` is Pic, while the text index on 11 covers Note.
    structure.fields[2].defaultValue = "1";
    structure.fields[2].minimum = "0";
    structure.fields[3].decimals = 2;
    structure.fields[11].compression = 6;
    structure.secondaryIndexes[0].keyCaseInsensitive = true;
    structure.secondaryIndexes[1].keyCompressionType = KeyCompression::Full;
    structure.textIndex = IndexOn("", {11});
    return structure;
}

// Id stays empty because the field is AutoInc. Each fifth row stops after Qty and gives no values
// for the rest. Row 7 has Qty 1, Price 7.25, a memo of 8 + 60 characters and no Pic; only rows 4,
// 8 and 12 of the twelve have one.
Row SampleRow(int number) {
    if (number % 5 == 0) {
        return {"", fmt::format("Bare {}", number), "0"};
    }
    return {"",
            fmt::format("Tile {}", number),
            std::to_string(number % 3),
            fmt::format("{}.25", number),
            "-0.5",
            "2024-02-29",
            "08:30",
            "2024-03-05 14:30:00",
            "True",
            "9000000000",
            "oak grey" + std::string(number % 4 * 20, '-'),
            number % 4 == 0 ? std::string(200, 'p') : ""};
}

void FillSample(TDOVUDUCursor& cursor) {
    for (int number = 1; number <= 12; ++number) {
        AppendRows(cursor, {SampleRow(number)});
    }
    // Going from the higher number to the lower keeps 3 on the same row even if a deletion
    // renumbers those after it. Both rows carry the longest memo, so their BLOB blocks are given
    // up too.
    for (const int number : {7, 3}) {
        cursor.SetToRecordNumber(number);
        DeleteCurrentRow(cursor);
    }
}

// Built at the first call and kept until the program ends, so the reference stays good.
const std::vector<std::string>& SampleConditions() {
    static const std::vector<std::string> conditions{
        "Id > 2 AND Id <= 9 OR Name = 'Tile 1*' AND NOT Live",
        "Qty IN (0, 2) AND Price NOT BETWEEN 2.25 AND 8 OR Qty <> 1",
        "UPPER(Name) LIKE UPPER('t_le%') ESCAPE '!' OR LOWER(Name) >= 'tile'",
        "TEXTSEARCH('oak gr*' IN Note) = FALSE OR TEXTOCCURS('oak' IN Note) = 1",
        "Due + 1 > '2024-01-01' AND Opens - 1000 < '12:00' AND Sold - 15 <> CURRENT_TIMESTAMP",
        "(Id * 3 - Big) / 2 < Rate + Price AND Id MOD 2 = -Qty",
        "SUBSTRING(Name FROM 2 FOR 3) || TRIM(BOTH 'T' FROM Name) <> LEFT(Note, 2) + RIGHT(Name, 1)",
        "POS('e' IN Name) + LENGTH(Note) + OCCURS('-' IN Note) > 3 AND Pic IS NOT NULL",
        "REPLACE('e' WITH 'ee' IN Name) = REPEAT('ab', 3) OR CONCAT(LTRIM(Name), RTRIM(Note)) = ''",
        "CAST(Price AS INTEGER) = CAST('3' AS SMALLINT) OR CAST(Sold AS VARCHAR(30)) < CAST(Big AS CHAR(5))",
        "CAST(Sold AS DATE) = Due OR CAST(Rate AS DECIMAL(10, 2)) > 1 OR CAST(Due AS TIMESTAMP) = Sold",
        "EXTRACT(YEAR FROM Due) + EXTRACT(WEEK FROM Sold) + EXTRACT(MSECOND FROM Opens) > 2000",
        "IF(Live THEN Qty ELSE 2) = COALESCE(Rate, Price, 1) OR IFNULL(Due THEN 1 ELSE 0) = NULLIF(Id, 3)",
        "CASE Qty WHEN 1 THEN 'a' ELSE Name END = 'a' OR CASE WHEN Id > 3 THEN 1 END IS NULL",
        "ROUND(Rate TO 1) + TRUNC(Price TO 1) + ABS(Big) + CEILING(Rate) + FLOOR(Price) + SIGN(Id) > 0",
        "POWER(Id TO 2) + SQRT(4) + EXP(Qty) + LOG(2) + ATAN2(Rate, 1) + COT(1) + ACOS(Rate) > PI()",
        "DAYSFROMMSECS(Big) + YEARSFROMMSECS(Big) + HOURSFROMMSECS(5) > 1 OR IDENT_CURRENT('x') = 1"};
    return conditions;
}

TableStructure NotesStructure(int textSize) {
    return StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Text", DataType::String, textSize),
                        FieldOf("Memo", DataType::Blob, 0, SubType::Memo)},
                       IndexOn("", {1}), {IndexOn("ByText", {2})});
}

// With a count of 30, Id 1 has "note 30" and Id 30 has "note 1". Compared as text, "note 10" comes
// before "note 2", so the order by Text is not simply the Ids reversed. A step of 40 gives the
// last memo 1200 bytes; a step of 0 leaves all memos empty, and a negative one would turn into a
// huge length.
std::vector<Row> NoteRows(int count, int memoStep) {
    std::vector<Row> rows;
    for (int id = 1; id <= count; ++id) {
        rows.push_back({std::to_string(id), "note " + std::to_string(count + 1 - id),
                        std::string(static_cast<std::size_t>(id * memoStep), 'm')});
    }
    return rows;
}

}  // namespace testing_support
