/*
 * Keeps the credit document that stands for a payment's discount. CreateTextCredit follows the
 * payment's ChildTran to the credit, has AddEmptyCredit store one when there is none, and then
 * writes the amounts in either case. FinaliseDiscountCredit later gives that document its new
 * kind.
 */
#include "kovra/posting/accounts/discount_credits.h"

#include "kovra/posting/documents/document_updates.h"
#include "kovra/procs/accounts/periods.h"
#include "kovra/procs/counters.h"
#include "kovra/procs/item_tax.h"
#include "kovra/schema/document_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// Stores a header and one text line without amounts, which the caller has to fill in.
// SupplierCredit takes the supplier counter and date, any other kind the customer ones.
TranKey AddEmptyCredit(Company& company, const Records& payment, const QString& kind) {
    const bool ofSupplier = kind == TranKind::SupplierCredit;
    const int number = GetNextTranNo(company, ofSupplier ? SysNexts.NextCCreditNo : SysNexts.NextDCreditNo);
    const Date date = ofSupplier ? CreditorSystemDate(company, false) : DebtorSystemDate(company, false).date;
    const int paymentNo = payment.Get(Tran.TranNo);

    const Changes key{{Tran.TranNo, number}, {Tran.TranType, kind}};
    company.Insert(Tran, key + CopyOf(payment, {Tran.DebCredId, Tran.StaffId, Tran.BranchId}) +
                             Changes{{Tran.TranDate, date}, {Tran.ChildTran, paymentNo}, {Tran.FullyPaid, true}});
    company.Insert(TranDetail,
                   key + Changes{{TranDetail.LineNo, 1},
                                 {TranDetail.StockId, kTextItem},
                                 {TranDetail.Description, QString("Discount Credit from Receipt # %1").arg(paymentNo)},
                                 {TranDetail.Unit, QtyUnit::Pieces},
                                 {TranDetail.Qty, 1.0},
                                 {TranDetail.DefQty, 1.0}});
    return {number, kind};
}

}  // namespace

int CreateTextCredit(Company& company, const TranKey& payment, const QString& creditKind, double amount) {
    Transaction transaction(company);
    Records header = company.Find(Tran, payment);
    if (!header)
        throw UserError("The payment could not be found.");

    // ChildTran counts as a link only if a credit of this kind has that number. Otherwise a new
    // credit is stored and the payment is made to name it, so that a second call finds the same
    // one.
    TranKey credit{header.Get(Tran.ChildTran), creditKind};
    if (!company.Exists(Tran, credit)) {
        credit = AddEmptyCredit(company, header, creditKind);
        header.Update({{Tran.ChildTran, credit.no}});
    }

    // The tax is what RemoveTax takes off, so the parts add up to the amount: if 115 becomes 100,
    // the tax is 15.
    const double withoutTax = RemoveTax(company, kTextItem, amount);
    const double tax = Round2(amount - withoutTax);
    company.Find(Tran, credit).Update({{Tran.TaxTotal, tax}, {Tran.TranTotal, amount}});
    if (Records line = company.Find(TranDetail, credit)) {
        // Price and LinePrice can be the same because AddEmptyCredit gave the line a quantity of
        // 1.
        line.Update({{TranDetail.Price, withoutTax},
                     {TranDetail.PriceInc, amount},
                     {TranDetail.LinePrice, withoutTax},
                     {TranDetail.LineTax, tax},
                     {TranDetail.LinePriceInc, amount}});
    }
    transaction.Commit();
    return credit.no;
}

void FinaliseDiscountCredit(Company& company, const TranKey& credit, const QString& newKind) {
    Transaction transaction(company);
    if (Records header = company.Find(Tran, credit))
        ChangeKind(company, header, newKind);
    transaction.Commit();
}

}  // namespace kovra
