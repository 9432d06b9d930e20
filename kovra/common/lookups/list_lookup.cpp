/*
 * Ties a lookup box to one of the office's shared lists and gives the user two more ways to a row:
 * a search dialog and a dialog for a new row. Both end in an optional id, where no id means that
 * nothing was chosen. The box keeps references to the office and to the list definition, so both
 * must outlive it.
 */
#include "kovra/common/lookups/list_lookup.h"

#include "kovra/common/office.h"
#include "platform/forms/window/prompts.h"

namespace kovra {

ListLookup::ListLookup(const QString& name, Office& office, const ListDef& list)
    : LookupBox(name, office.List(list)), office_(office), list_(list) {
    SetUsualWidth(22);
    // A search that the office does not have is not wired up, and the button stays with the list.
    if (list.search && office.Has(list.search->name))
        SearchWith(*list.search);
}

ListLookup::ListLookup(const QString& name, Office& office, const ListDef& list, Field& field)
    : ListLookup(name, office, list) {
    Bind(field);
}

ListLookup& ListLookup::SearchWith(const SearchKey& search) {
    SetSearch([this, search] {
        const std::optional<int> id = office_.Ask(search);
        return id ? std::optional<Value>(*id) : std::nullopt;
    });
    return *this;
}

ListLookup& ListLookup::OfferToAdd(Offer offer) {
    NotInList += [this, offer = std::move(offer)](const QString& text) {
        const QString missing = "This " + offer.noun + " does not exist.";
        if (offer.right && !office_.Books().TestAccess(*offer.right)) {
            ErrorInfo(missing);
            // Abandon throws, so the question below is never reached without the right.
            Abandon();
        }
        if (!Question(missing + " Add it now ?"))
            Abandon();
        if (const std::optional<int> id = AskForNewRow(text))
            SetValue(*id);
    };
    return *this;
}

std::optional<int> ListLookup::AskForNewRow(const QString& text) {
    if (list_.record)
        return office_.Ask(*list_.record, {.text = text});
    return office_.Ask(Windows::CodeRecord, {list_.codeKind, {.text = text}});
}

void ListLookup::Abandon() {
    // A box bound to a numeric field gets 0, any other an empty value.
    SetValue(BoundField() && IsNumber(BoundField()->Type()) ? Value(0) : Value());
    Focus();
    throw Abort();
}

ListLookup* BoundLookup(Office& office, const ListDef& list, Field& field) {
    return new ListLookup('e' + field.Name(), office, list, field);
}

}  // namespace kovra
