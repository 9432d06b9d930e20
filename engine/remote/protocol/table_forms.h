/*
 * Lists, for one structure after another, the items that stand for it on the wire and their order.
 * One Items overload serves both directions: plain members are handed over by reference, and Via
 * pairs the conversion for sending with the one for reading. Nested structures go by their own
 * overload, so a change to TableSettings also changes the form of TableStructure. Order and widths
 * are the format itself, so both ends need the same lists.
 */
#pragma once

// How the structure of a table and the arguments of cursor operations travel.

#include "engine/base/expr/packed_tree.h"
#include "engine/base/text/strings.h"
#include "engine/cursor/cursor.h"
#include "engine/remote/protocol/items.h"

namespace dovudu {

// The fixed-size form goes first because the test of expressionField depends on it: when reading,
// the flag has its value only after that form has been decoded.
void Items(auto& wire, TDOVUDUFieldDefinition& field) {
    using Form = std::array<Byte, kFieldDefinitionSize>;
    wire(Via<Form>(
        field,
        [](const TDOVUDUFieldDefinition& own) {
            // Zeroed first, so that bytes the encoder leaves alone go out as zeros and not as
            // leftovers of the stack.
            Form form{};
            EncodeFieldDefinition(own, form.data(), FieldForm::Remote);
            return form;
        },
        [](const Form& form) { return DecodeFieldDefinition(form.data(), FieldForm::Remote); }));
    if (field.expressionField) {
        // A null tree goes as an empty byte string, which keeps an item here for the reader;
        // UnpackExpressionTokens therefore has to accept empty input.
        wire(Via<Bytes>(
            field.expressionTokens, [](const auto& tree) { return tree ? PackExpressionTokens(*tree) : Bytes(); },
            [](const Bytes& packed) { return UnpackExpressionTokens(packed); }));
    }
}

void Items(auto& wire, TDOVUDUIndexDefinition& index) {
    using Form = std::array<Byte, kIndexDefinitionSize>;
    wire(Via<Form>(
        index,
        [](const TDOVUDUIndexDefinition& own) {
            Form form{};
            EncodeIndexDefinition(own, form.data());
            return form;
        },
        [](const Form& form) { return DecodeIndexDefinition(form.data()); }));
}

void Items(auto& wire, TDOVUDUDataHeader& header) {
    wire(Via<HeaderBytes>(
        header, [](const TDOVUDUDataHeader& own) { return EncodeHeader(own); },
        [](const HeaderBytes& form) {
            TDOVUDUDataHeader own;
            DecodeHeader(form, own);
            return own;
        }));
}

void Items(auto& wire, TextIndexParams& params) {
    wire(params.stopWords, Via<std::string>(params.spaceChars, CharSetToString, StringToCharSet),
         Via<std::string>(params.includeChars, CharSetToString, StringToCharSet));
}

void Items(auto& wire, TextIndexChanges& changes) {
    wire(changes.stopWords, Via<std::string>(changes.spaceChars, CharSetToString, StringToCharSet),
         Via<std::string>(changes.includeChars, CharSetToString, StringToCharSet));
}

void Items(auto& wire, TableSettings& settings) {
    // Both version numbers travel in 16 bits, so 65535 is the highest that fits.
    wire(settings.localeId, As<std::uint16_t>(settings.userMajorVersion), As<std::uint16_t>(settings.userMinorVersion),
         settings.encrypted, settings.password, settings.description, settings.indexPageSize, settings.blobBlockSize,
         settings.lastAutoIncId);
}

void Items(auto& wire, TableStructure& table) {
    wire(table.settings, table.fields, table.primaryIndex, table.secondaryIndexes, table.textIndex);
}

// The other flags are the engine's own, and no client may set them.
void Items(auto& wire, CursorMode& mode) {
    // When reading, a flag missing from this list keeps the value that mode already had.
    wire(mode.exclusive, mode.readOnly, mode.temporary);
}

void Items(auto& wire, LocateOptions& options) {
    wire(options.caseInsensitive, As<std::uint16_t>(options.lastPartialLength));
}

void Items(auto& wire, RepairOptions& options) {
    wire(options.verifyOnly, options.fixBlobSignatures, options.forceIndexRebuild);
}

void Items(auto& wire, CopyOptions& options) {
    wire(options.copyIndexes, options.copyData);
}

void Items(auto& wire, TextFileOptions& options) {
    wire(options.fileName, options.delimiter, options.fields, options.dateFormat, options.timeFormat,
         options.decimalSeparator, options.headers);
}

// The server parses the expression; a callback filter has none.
void Items(auto& wire, FilterDefinition& filter) {
    wire(filter.expression, filter.useExisting, filter.calculateCosts, filter.caseInsensitive, filter.noPartialMatch);
}

void Items(auto& wire, BlockRow& row) {
    wire(row.record, row.bookmark);
}

void Items(auto& wire, RecordBlock& block) {
    // The result goes in 16 bits ahead of the rows; a row is its record, then its bookmark.
    wire(As<std::uint16_t>(block.result), block.rows);
}

}  // namespace dovudu
