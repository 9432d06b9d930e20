// The searches that fill in a text of a document: a saved delivery address of its account, a text template.

#include "kovra/common/frames/search_dialog.h"
#include "kovra/common/pickers/pickers.h"

namespace kovra {
namespace {

// An address is listed only when both its DAType and its DebCredId match the owner, so an account
// of another type with the same id does not bring in its own.
class AddressSearch : public SearchDialog {
public:
    AddressSearch(Office& office, const AddressOwner& owner)
        : SearchDialog(office, Windows::AddressSearch.name, "Delivery Address Search"),
          qSearch(company_,
                  "SELECT DAddressId, DAddress FROM DelAddress WHERE DAType = :Type AND DebCredId = :DCId "
                  "ORDER BY DAddress",
                  {{"Type", owner.type}, {"DCId", owner.accountId}}) {
        SetRows(qSearch, DelAddress.DAddressId);
        // With sorting off, the rows stay in the order of the query, by address.
        gList.SetTools({.sorting = false});
        gList.Add(DelAddress.DAddress, "Delivery Address").SetWidth(50).SetGrows();
        Arrange();
    }

    // The rows are identified by DAddressId, but the caller gets the text of the address.
    QString Result() { return qSearch.Get(DelAddress.DAddress); }

private:
    CompanyQuery qSearch;
};

class TextTemplateSearch : public SearchDialog {
public:
    explicit TextTemplateSearch(Office& office)
        : SearchDialog(office, Windows::TextTemplateSearch.name, "Text Item Template Search") {
        SetRows(tTemplates, TextItemTemplates.TextItemId);
        gList.SetTools({.sorting = false});
        gList.Add(TextItemTemplates.Description).SetWidth(50).SetGrows();
        Arrange();
    }

    // The user picks by Description, the only column added to the list; the caller gets the
    // TextItem of that row.
    QString Result() { return tTemplates.Get(TextItemTemplates.TextItem); }

private:
    // Initialised before the constructor's body runs, which passes it to SetRows. The index puts
    // the templates in order of description.
    CompanyTable& tTemplates = Table(TextItemTemplates.iDescription);
};

}  // namespace

void RegisterAddressSearches(WindowRegistry& registry) {
    registry.Add<AddressSearch>(Windows::AddressSearch);
    registry.Add<TextTemplateSearch>(Windows::TextTemplateSearch);
}

}  // namespace kovra
