/*
 * Answers questions about codes, customers, clients and branches that take a fallback or more than
 * one read. The functions read through the company and write nothing, and a row that is not found
 * ends in an empty or default result. Address functions either join a client's address into one
 * line or fill an Addressee from a customer or client row; the three branch functions differ only
 * in which row supplies the branch id, and share DetailsOfBranch.
 */
#include "kovra/procs/lookups.h"

#include "kovra/schema/tables.h"

namespace kovra {
namespace {

QString OneLineAddress(const QString& line1, const QString& line2, const QString& town, const QString& postCode) {
    // An empty second line takes its separator with it: "1 High St", "", "Perth", "6000" gives "1
    // High St, Perth 6000".
    return line1 + ", " + (line2.isEmpty() ? QString() : line2 + ", ") + town + ' ' + postCode;
}

// Customers and clients name these columns alike.
Addressee AddresseeOf(const Records& party) {
    const QString first = party.Get(Debtors.First);
    const QString surname = party.Get(Debtors.Surname);
    const QString town = party.Get(Debtors.Town) + ' ' + party.Get(Debtors.PCode);

    // The town follows the last address line in use: it goes to address2 when the party has no
    // second line, and to address3 otherwise, so no gap is left between them.
    Addressee addressee{.company = party.Get(Debtors.Company),
                        .address1 = party.Get(Debtors.Address1),
                        .address2 = party.Get(Debtors.Address2),
                        .phone = party.Get(Debtors.Phone)};
    // A company name of the form "Smith, Ann", equal to the party's own surname and first name,
    // marks a private person. The attention line then stays empty, as it would only repeat the
    // name.
    const bool privatePerson = addressee.company == surname + ", " + first;
    if (!privatePerson)
        addressee.attention = (first + ' ' + surname).trimmed();
    (addressee.address2.isEmpty() ? addressee.address2 : addressee.address3) = town;
    return addressee;
}

BranchDetails DetailsOfBranch(Company& company, int branchId) {
    const Records branch = company.Find(Branch, {branchId});
    return {branch.Get(Branch.Name), branch.Get(Branch.Add1), branch.Get(Branch.Add2), branch.Get(Branch.Phone),
            branch.Get(Branch.Abn)};
}

}  // namespace

bool CodeExists(Company& company, int codeId) {
    // Only kCodeNotChosen skips the read; 0 passes only if Codes has a row with that id.
    return codeId == kCodeNotChosen || company.Exists(Codes, {codeId});
}

QString GetCodeDescription(Company& company, int codeId) {
    return codeId == 0 || codeId == kCodeNotChosen ? QString() : company.Lookup(Codes.Description, {codeId});
}

QString strStockShortCode(Company& company, int stockId, const TableColumn<int>& codeColumn) {
    // The inner look-up gives the code id held in the item's column, the outer one that code's
    // short text.
    return company.Lookup(Codes.strCode, {company.Lookup(codeColumn, {stockId})});
}

QString GetDebtorEmail(Company& company, int debtorId, const QString& usedFor) {
    if (const Records address = company.Find(DebtorEmails.iUsedFor, {debtorId, usedFor}))
        return address.Get(DebtorEmails.EMail);
    return company.Lookup(Debtors.EMail, {debtorId});
}

QString GetClientDeliveryAddress(Company& company, int clientId, bool grabNormalAddress) {
    const Records client = company.Find(Clients, {clientId});
    if (!client)
        return {};
    // A separate delivery address is returned whatever grabNormalAddress says; the flag matters
    // only for clients whose deliveries go to the ordinary one.
    if (!client.Get(Clients.DeliverySame)) {
        return OneLineAddress(client.Get(Clients.DelAddress1), client.Get(Clients.DelAddress2),
                              client.Get(Clients.DelTown), client.Get(Clients.DelPCode));
    }
    if (!grabNormalAddress)
        return {};
    return OneLineAddress(client.Get(Clients.Address1), client.Get(Clients.Address2), client.Get(Clients.Town),
                          client.Get(Clients.PCode));
}

Addressee GetDebtorDetails(Company& company, int debtorId, int clientId) {
    const Records customer = company.Find(Debtors, {debtorId});
    if (!customer)
        return {};
    // The clientId is ignored unless the customer uses client details.
    if (customer.Get(Debtors.UseClient)) {
        if (const Records client = company.Find(Clients, {clientId}))
            return AddresseeOf(client);
    }
    return AddresseeOf(customer);
}

std::optional<int> GetDefaultBranch(Company& company) {
    const Records branches = company.All(Branch);
    return branches.Count() == 1 ? std::optional(branches.Get(Branch.BranchId)) : std::nullopt;
}

int GetBranch(Company& company, int debtorId, int staffId) {
    // Any setting other than "D" takes the sales person's branch. Sales people are codes of the
    // kind Staff, found by kind and number, and their branch is read from BayId.
    if (company.Setting(System.BranchDefaultsFrom) == "D")
        return company.Lookup(Debtors.BranchId, {debtorId});
    return company.Find(Codes.iCodeType, {CodeKind::Staff, staffId}).Get(Codes.BayId);
}

BranchDetails CustomerBranchDetails(Company& company, int debtorId) {
    return DetailsOfBranch(company, company.Lookup(Debtors.BranchId, {debtorId}));
}

BranchDetails TransactionBranchDetails(Company& company, const TranKey& document) {
    return DetailsOfBranch(company, company.Lookup(Tran.BranchId, document));
}

BranchDetails ColourSelectionBranchDetails(Company& company, const TranKey& selection) {
    return DetailsOfBranch(company, company.Lookup(CSel.BranchId, selection));
}

}  // namespace kovra
