// How the person at this computer sends e-mail for the open company.

#include "kovra/common/mail/emailer.h"
#include "kovra/procs/setup/installation.h"
#include "kovra/shell/options/pages.h"

namespace kovra::option_pages {
namespace {

using namespace Options;

constexpr int kSubmissionPort = 587;

TextEdit* PasswordBox(OptionSheet& sheet) {
    auto* box = new TextEdit("ePassword");
    box->SetPassword().SetValue(SmtpPassword.Get(sheet.Books()));
    sheet.SaveState += [&sheet, box] { SmtpPassword.Set(sheet.Books(), box->AsString()); };
    return box;
}

LayoutItem SmtpSettings(OptionSheet& sheet) {
    TextEdit* server = sheet.Edit(Options::SmtpServer);
    TextEdit* user = sheet.Edit(SmtpUser);
    TextEdit* password = PasswordBox(sheet);
    NumberEdit* port = &sheet.Edit<NumberEdit>(SmtpPort, "0")->SetWhole().SetNeverEmpty().SetRange(1, 65535);
    CheckBox* ehlo = sheet.Check(SmtpEhlo);
    CheckBox* tls = sheet.Check(SmtpTls);

    const Action usePreset = [=] {
        const Installation installation = Installation::Current();
        if (installation.Setting("Mail", "Server").isEmpty())
            throw UserError("No mail server has been set for this installation.");
        server->SetValue(installation.Setting("Mail", "Server"));
        user->SetValue(installation.Setting("Mail", "User"));
        password->SetValue(installation.Setting("Mail", "Password"));
        port->SetValue(kSubmissionPort);
        ehlo->SetChecked(true);
        tls->SetChecked(true);  // or the password would travel in clear
    };
    Button* connect = NewButton("bConnect", "Connect", [&sheet] {
        sheet.SaveSettings();
        CheckSMTPConnection(sheet.Books());
    });
    connect->SetHint("Click to test the email connection\nwith the entered settings.");
    return Form{
        {Options::SmtpServer.label, server},
        {SmtpUser.label, user, SmtpPassword.sealed.label, password},
        {SmtpPort.label,
         Across{&port->SetWidth(6), ehlo, tls, Stretch, NewButton("bMailServer", "Mail Server", usePreset), connect}},
    };
}

LayoutItem TestMail(OptionSheet& sheet) {
    TextEdit* to = sheet.Edit(TestMailTo);
    CheckBox* attach = sheet.Check(TestMailAttachment);
    Button* send = NewButton("bSend", "Send", [&sheet, to, attach] {
        sheet.SaveState();
        SendTestEMail(sheet.Books(), to->AsString(), attach->Checked());
    });
    return Form{
        {TestMailTo.label, to},
        {"", Across{attach, sheet.Check(MailDebug), Stretch, &send->SetHint("Click to send a test email.")}},
    };
}

LayoutItem Variables() {
    return Stack{
        Paragraph("The following variables may be used in your email's body :"),
        Form{
            {"%DATE% :", "Today's Date"},
            {"%DEBCRED% :", "Customer or Supplier Id"},
            {"%COMPANY% :", "Customer or Supplier Company Name"},
            {"%FIRSTNAME% :", "Customer's Contact First Name"},
            {"%SURNAME% :", "Customer's Contact Surname"},
            {"%TRANNO% :", "Transaction Number"},
            {"%TRANTYPE% :", "Transaction Type (eg. Order, Purchase Order etc.)"},
            {"%BRANCH% :", "Customer's or Transaction's Branch"},
        },
    };
}

}  // namespace

LayoutItem MailAccount(OptionSheet& sheet) {
    RadioGroup* method = sheet.Radio(
        MailMethod, Numbered({"Send Using Direct SMTP", "Send Using MAPI (through Outlook, Express etc.)"}));
    TextEdit* prefix = sheet.Edit(MailPrefix);
    GroupBox* smtp = &(new GroupBox("gSmtp", "SMTP Settings"))->With(SmtpSettings(sheet));
    GroupBox* sender = &(new GroupBox("gSender", "EMail Settings"))
                            ->With(Form{
                                {FromName.label, sheet.Edit(FromName), FromAddress.label, sheet.Edit(FromAddress)},
                                {"", sheet.Check(ReadReceipt)},
                            });
    const auto enable = [=] {
        const bool direct = method->Index() == 0;
        smtp->setEnabled(direct);
        sender->setEnabled(direct);
        prefix->setEnabled(!direct);
    };
    enable();
    method->Changed += enable;
    return Stack{method, Form{{MailPrefix.label, &prefix->SetWidth(12)}}, smtp, sender,
                 Group{"Test EMail Sending", TestMail(sheet)}};
}

LayoutItem MailLayout(OptionSheet& sheet) {
    TextEdit* subject = sheet.Edit(MailSubject);
    subject->AddButton("edit-undo", "Click to set the default subject", Qt::Key_F3, [&sheet, subject] {
        subject->SetValue(sheet.Books().Setting(Regist.Name) + " - %TRANTYPE% # %TRANNO%");
    });
    ComboBox* output = sheet.Edit<ComboBox>(MailOutput, Choices{"PDF Document", "JPG Picture File", "HTML File"});
    const Form layout{
        {MailSubject.label, subject},
        {MailOutput.label, Across{&output->SetWidth(18), sheet.Check(ShowMailDialog), Stretch}},
        {MailCC.label, sheet.Edit(MailCC)},
        {MailBCC.label, sheet.Edit(MailBCC)},
    };
    const Form bodies{
        {"Default Design", sheet.BodyButton("Default", "Default email body", "emDefault")},
        {"Receipts Design", sheet.BodyButton("Receipts", "Customer receipts email body", "emReceipts")},
        {"Estimate Design", sheet.BodyButton("Estimate", "Customer estimate email body", "emEstimate")},
        {"Order Design", sheet.BodyButton("Order", "Customer order email body", "emOrder")},
        {"Invoice Design", sheet.BodyButton("Invoice", "Customer invoice email body", "emInvoice")},
    };
    return Stack{Group{"EMail Layout Options", layout}, Across{Group{"EMail Body", bodies}, Variables()}};
}

LayoutItem StatementLayout(OptionSheet& sheet) {
    return Stack{
        Group{"EMail Layout For Statement",
              Across{StatementSubject.label, sheet.Edit(StatementSubject), "+ \"Statement For\" this month."}},
        Group{"EMail Body", Across{"Statement EMail Body",
                                   sheet.BodyButton("Statement", "Statement email body", "emStatement"), Stretch}},
        Variables(),
    };
}

}  // namespace kovra::option_pages
