// The windows of mail: the dialog in which a message is composed, the sent items, and the feature request or bug
// report. The sent items are a window of their own, not an enquiry: each message shows beneath the list, and mail is
// sent from the other windows.

#include "kovra/common/mail/mail_windows.h"

#include <QFile>

#include "kovra/common/kovra_window.h"
#include "kovra/common/mail/rich_editor.h"
#include "platform/core/paths.h"
#include "platform/forms/grid/find_panel.h"
#include "platform/services/programs.h"

namespace kovra {
namespace {

// The addresses that the user has sent to, one a line.
QString HistoryFile() {
    return JoinPath(ConfigFolder(), "vqEmails.vqe");
}

// Sorts without regard to case and keeps one spelling of each line. Since the sort is stable, the
// spelling that came first stays: "Bob", "amy", "bob" is sorted to "amy", "Bob", "bob" and leaves
// "amy", "Bob".
QStringList RemoveDuplicates(QStringList lines) {
    for (QString& line : lines)
        line = line.trimmed();
    // Blank lines go after the trimming, so that lines of mere spaces go too.
    lines.removeAll(QString());
    const auto folded = [](const QString& line) { return line.toCaseFolded(); };
    std::ranges::stable_sort(lines, {}, folded);
    // unique drops only neighbours, so it needs the folded order that the sort has just made.
    lines.erase(std::ranges::unique(lines, {}, folded).begin(), lines.end());
    return lines;
}

// No file yet means no history. TakeMessage ends the file with a newline, so the split gives an
// empty last entry, which RemoveDuplicates takes out.
QStringList ReadHistory() {
    if (!QFile::exists(HistoryFile()))
        return {};
    return RemoveDuplicates(QString::fromUtf8(ReadWholeFile(HistoryFile())).split('\n'));
}

// Edits the caller's message through a reference, so the message must outlive the window. The
// constructor copies it into the controls, and TakeMessage copies it back when the dialog is
// accepted; until then the message stays as it was.
class SendMailWindow : public Window {
public:
    SendMailWindow(EMailDetails& message, const QString& attachmentTitle)
        : Window("fSendMail", "Send Mail"), message_(message) {
        Choices known;
        for (const QString& address : ReadHistory())
            known.push_back({address, address});
        for (ComboBox* box : {&eTo, &eCc, &eBcc}) {
            box->SetFreeText().SetChoices(known);
            box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        eTo.SetValue(message.ToAddress);
        eCc.SetValue(message.ToCC);
        eBcc.SetValue(message.ToBCC);
        eSubject.SetValue(message.Subject);
        eAttach.SetValue(attachmentTitle);
        eAttach.setEnabled(false);
        // Only the HTML body is edited. TakeMessage makes the plain text anew from it, so the
        // plain text that a template gave does not outlast an accepted dialog.
        reEditor.setHtml(message.EMailBodyH);

        bSend.SetIcon("mail-send");
        SetDefaultButton(bSend);
        Stack{
            Form{{"To", eTo}, {"Cc", eCc}, {"Bcc", eBcc}, {"Subject", eSubject}, {"Attachment", eAttach}},
            reEditor.ToolBar(),
            reEditor,
            Buttons{bSend, CancelButton()},
        }
            .AttachTo(this);
        SetPreferredSize(820, 560);
        KeepStateIn(UserSettings(), objectName());
        BeforeAccept += [this] { TakeMessage(); };
    }

private:
    // Both checks come before the history file and the message are touched.
    void TakeMessage() {
        if (eTo.Text().trimmed().isEmpty())
            eTo.Refuse("Please enter an email address to send to.");
        if (eSubject.Text().trimmed().isEmpty())
            eSubject.Refuse("Please enter an email subject.");
        // The old lines come first, so a spelling already in the file wins over a new one. Each
        // box is one line: two addresses typed together in To are remembered, and later proposed,
        // as one entry. An empty Cc or Bcc drops out.
        const QStringList history = RemoveDuplicates(ReadHistory() << eTo.Text() << eCc.Text() << eBcc.Text());
        ReplaceFile(HistoryFile(), history.join('\n').toUtf8() + '\n');
        message_.ToAddress = eTo.Text();
        message_.ToCC = eCc.Text();
        message_.ToBCC = eBcc.Text();
        message_.Subject = eSubject.Text();
        message_.EMailBodyH = reEditor.toHtml();
        message_.EMailBodyT = reEditor.toPlainText();
    }

    EMailDetails& message_;
    ComboBox eTo{"eTo"};
    ComboBox eCc{"eCc"};
    ComboBox eBcc{"eBcc"};
    TextEdit eSubject{"eSubject"};
    TextEdit eAttach{"eAttach"};
    RichEditor reEditor{"reEditor"};
    Button bSend{"bSend", "&Send", [this] { Accept(); }};
};

// The list sits above a read-only view of the current message's body. Scrolling, an applied search
// and the first showing all end in ShowBody, which decides whether the view has to change.
class SentItemsWindow : public KovraWindow {
public:
    explicit SentItemsWindow(Office& office) : KovraWindow(office, "fSentItems", "Sent Items") {
        AddColumns();
        RememberLayout(gMail);
        reEditor.setReadOnly(true);
        pmGrid.Add(pmCustomiseColumns);
        pmGrid.PopUpOn(gMail);
        Stack{find, spMail.With(gMail, reEditor), Buttons{CloseButton()}}.AttachTo(this);
        setMinimumSize(680, 400);
        SetPreferredSize(900, 580);
        Remember(spMail);

        tSentMail.AfterScroll += [this] { ShowBody(); };
        find.Applied += [this] { ShowBody(); };
        AfterShow += [this] { gMail.GoToFirstRow(), ShowBody(); };
    }

private:
    void AddColumns() {
        GridColumn& sender = gMail.Add(SentMail.FromName, "Sender").SetVisible(false);
        gMail.Add(SentMail.ToName, "To Name").SetVisible(false);
        gMail.Add(SentMail.ToAddress, "Recipient").SetWidth(30);
        gMail.Add(SentMail.Subject).SetWidth(36);
        gMail.Add(SentMail.Details).SetWidth(22);
        gMail.Add(SentMail.SendDateTime, "Sent").SetFormat("ddd d/mm/yyyy h:nn AM/PM").SetWidth(24);
        gMail.Add(SentMail.CCList).SetVisible(false);
        gMail.Add(SentMail.BCCList).SetVisible(false);
        gMail.SetTools({.grouping = true});
        // Messages are grouped by sender although that column starts hidden, which is why the
        // reference from its Add is kept until here.
        gMail.GroupBy({&sender});
    }

    void ShowBody() {
        // 0 stands for no row, as when a search matches nothing, and blanks the view.
        const int sentId = gMail.HasRow() ? tSentMail.Get(SentMail.SentId) : 0;
        // exchange stores the new id and gives back the old one. Going from message 7 to 9 gives
        // 7, which differs, so the body is loaded; a second event for 9 gives 9 and loads nothing,
        // so the view is not reset while the user reads.
        if (std::exchange(iCurrSentId, sentId) != sentId)
            reEditor.setHtml(sentId != 0 ? tSentMail.Get(SentMail.Body) : QString());
    }

    // Members are built in the order of their declaration: the table must come before the grid
    // that shows it, and the grid before the search panel that takes it.
    CompanyTable& tSentMail = Table(SentMail);
    Grid gMail{"gMail", tSentMail};
    FindPanel find{gMail};
    RichEditor reEditor{"reEditor"};
    Splitter spMail{"spMail", Qt::Vertical, 44};
    Menu pmGrid;
    Command pmCustomiseColumns{"pmCustomiseColumns", "Customise Columns", [this] { gMail.ChooseColumns(); }};
    int iCurrSentId = 0;
};

class SupportWindow : public KovraWindow {
public:
    explicit SupportWindow(Office& office)
        : KovraWindow(office, "fVQemail", "Kovra Zandor Feature Request / Bug Report") {
        bSend.SetIcon("mail-send");
        bClear.SetHint("Clear message");
        Stack{rgType, Form{{"Subject", eSubject}}, memoMessage.SetLines(12),
              Buttons{bSend, bClear, CloseButton().SetHint("Close message form")}}
            .AttachTo(this);
        SetPreferredSize(560, 400);
        SetFirstFocus(eSubject);
    }

private:
    // Hands the text to the user's mail program and closes; nothing is added to the sent items
    // here. The mailbox is looked up in the user settings under this window's own name.
    void Send() {
        const QString mailbox = UserSettings().ReadString(objectName(), "SupportAddress");
        OpenInMailProgram({.to = {{.address = mailbox}}, .subject = eSubject.Text(), .text = memoMessage.Text()});
        Close();
    }

    void Clear() {
        eSubject.SetValue({});
        memoMessage.SetValue({});
        eSubject.Focus();
    }

    RadioGroup rgType{"rgType", "", {"Feature Request", "Bug Report"}, 2};
    TextEdit eSubject{"eSubject"};
    MemoEdit memoMessage{"memoMessage"};
    Button bSend{"bSend", "&Send", [this] { Send(); }};
    Button bClear{"bClear", "C&lear", [this] { Clear(); }};
};

}  // namespace

// The window lives only for this call, which keeps its reference to the message valid.
bool ComposeMail(EMailDetails& message, const QString& attachmentTitle) {
    return SendMailWindow(message, attachmentTitle).ShowModal();
}

// Office::Run finds windows by these names. The send dialog is not among them, as only ComposeMail
// can open it.
void RegisterMailWindows(WindowRegistry& registry) {
    registry.AddChild<SentItemsWindow>("fSentItems");
    registry.AddChild<SupportWindow>("fVQemail");
}

}  // namespace kovra
