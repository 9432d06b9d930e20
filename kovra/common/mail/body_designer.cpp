/*
 * Lets the user edit the body of one kind of e-mail in a modal window and keeps it as an HTML file
 * and a plain-text file. The type passed in is first mapped to a kind, which decides the files,
 * the variables on offer and whether templates can be used. The editor starts with the saved HTML
 * body, and OK writes both files back. Templates are a separate store: saving one does not change
 * the body, and opening one changes it only once OK is pressed. The document's modified flag
 * decides whether the user is asked before text is replaced.
 */
#include "kovra/common/mail/body_designer.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QUrl>

#include "kovra/common/dialogs/small_dialogs.h"
#include "kovra/common/mail/body_files.h"
#include "kovra/common/mail/rich_editor.h"
#include "kovra/common/office.h"
#include "kovra/common/window_keys.h"
#include "platform/core/ansi.h"
#include "platform/core/paths.h"
#include "platform/forms/controls/menu.h"
#include "platform/forms/window/layout.h"
#include "platform/forms/window/prompts.h"

namespace kovra {
namespace {

struct BodyKind {
    const char* type;  // as the options pass it
    const char* kind;  // in the names of its files
    const char* caption;
};

// KindOf falls back on the first entry, so the default kind must stay at the top.
constexpr BodyKind kKinds[] = {
    {"emDefault", "Default", "Default Email Body"},
    {"emEstimate", "Estimate", "Estimate Email Body"},
    {"emOrder", "Order", "Order Email Body"},
    {"emInvoice", "Invoice", "Invoice Email Body"},
    {"emReceipts", "Receipts", "Receipts Email Body"},
    {"emStatement", "Statement", "Statement Email Body"},
    {"emWPCredentials", kPortalCredentialsKind, "Web Portal Customer Credentials Email Body"},
};

const BodyKind& KindOf(const QString& type) {
    for (const BodyKind& kind : kKinds)
        if (type == kind.type)
            return kind;
    return kKinds[0];
}

// The names between percent signs must be spelt as the Variables menu inserts them, since they are
// plain text in the body.
constexpr char kDefaultBody[] =
    R"(<html><body style="font-family:'Tahoma'; font-size:8pt;">)"
    R"(<p><span style="font-size:16pt; font-weight:600;">MyCompany</span></p>)"
    R"(<p><span style="font-size:12pt; font-weight:600;">Contact Number</span></p>)"
    R"(<p><span style="font-size:12pt;"><br /></span></p>)"
    R"(<p><a href="mailto:sales@mycompany.com"><span style="font-size:12pt;">sales@mycompany.com</span></a></p>)"
    R"(<p><span style="font-size:12pt;"><br /></span></p>)"
    R"(<p><span style="font-size:12pt;">Hi %FIRSTNAME%,</span></p>)"
    R"(<p><span style="font-size:12pt;"><br /></span></p>)"
    R"(<p><span style="font-size:12pt;">Thanks for visiting MyCompany. Please find your %TRANTYPE% #%TRANNO% )"
    R"(attached. If you have any questions, please contact us at your earliest convience.</span></p>)"
    R"(<p><span style="font-size:12pt;"><br /></span></p>)"
    R"(<p><span style="font-size:12pt;">Kind Regards,</span></p>)"
    R"(<p><span style="font-size:12pt;">Your Name</span></p></body></html>)";

// A body may name pictures and links anywhere; the designer shows only what is inside the message.
class BodyEditor : public RichEditor {
public:
    using RichEditor::RichEditor;

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        // An address of any other scheme, such as http or file, gets an empty result without the
        // base class being asked. Pictures embedded as data addresses are still shown.
        if (name.scheme() != "data")
            return {};
        return RichEditor::loadResource(type, name);
    }
};

// Written with a byte-order mark, which tells the mail routines the encoding.
void WriteText(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw UserError("The file " + path + " cannot be written: " + file.errorString());
    // The mark is written even for an empty text, so an emptied body is a file of three bytes and
    // not of none.
    const QByteArray bytes = "\xEF\xBB\xBF" + text.toUtf8();
    if (file.write(bytes) != bytes.size())
        throw UserError("The file " + path + " cannot be written: " + file.errorString());
}

QString ReadText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so a kind whose body was never saved starts
    // with a blank editor.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // A byte-order mark decides the encoding; without one the bytes are tried as UTF-8.
    QStringDecoder decode(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    const QString text = decode(bytes);
    // Bytes that do not decode are read again as ANSI. A byte E9 followed by a plain letter, for
    // example, is not valid UTF-8, so the whole file is then taken as ANSI text.
    return decode.hasError() ? FromAnsi(bytes.toStdString()) : text;
}

// One window serves both the document kinds and the portal credentials. The latter have their own
// variables, a user name and a password, and cannot open, save or load templates or the default
// body. The company is held by reference and must outlive the window.
class BodyDesigner : public Window {
public:
    BodyDesigner(Office& office, const QString& type)
        : Window("fHtmlDesigner", QString("HTML Email Editor - ") + KindOf(type).caption),
          company_(office.Books()),
          kind_(KindOf(type).kind) {
        // Decided by the kind and not by the type passed in, so an unknown type, which becomes
        // Default, is treated as a document.
        const bool documents = kind_ != kPortalCredentialsKind;
        for (Command* item :
             {&miTranNo, &miTranType, &miBranch, &miBranchAddress1, &miBranchAddress2, &miBranchPhone, &miBranchAbn})
            item->setVisible(documents);
        for (Command* item : {&miUserName, &miPassword})
            item->setVisible(!documents);
        tbOpen.setEnabled(documents);
        tbSave.setEnabled(documents);
        tbDefault.setEnabled(documents);
        // The menu gets the variables of both groups, and the visibility set above decides which
        // of them the user sees. Date, company and contact names belong to both.
        for (Command* item : {&miDate, &miDebCred, &miCompany, &miFirstName, &miSurname, &miTranNo, &miTranType,
                              &miBranch, &miBranchAddress1, &miBranchAddress2, &miBranchPhone, &miBranchAbn})
            mVariables.Add(*item);
        mVariables.AddSeparator();
        mVariables.Add(miUserName);
        mVariables.Add(miPassword);
        tbVariables.SetDropDown(mVariables);
        bOK.SetHint("Click to save your email design");
        bClear.SetHint("Clear the design, to send this kind of e-mail without a designed body");
        SetDefaultButton(bOK);
        SetEscapeButton(bCancel);
        QObject::connect(&reEditor, &QTextEdit::textChanged, &reEditor, [this] { cleared_ = false; });

        // The shared folder of the portal mail lies under the company's folder and may not be
        // there yet; Save would then fail to open its files.
        if (!documents)
            QDir().mkpath(BodyFolder(company_, kind_));
        QDir().mkpath(TemplateFolder(company_));
        reEditor.setHtml(ReadText(BodyFilePath(company_, kind_, "BodyH_")));
        // Loading is not an edit. Without this reset New and Open could ask about changes that the
        // user never made.
        reEditor.document()->setModified(false);

        Stack{
            Across{tbNew, tbOpen, tbSave, tbDefault, tbVariables, reEditor.ToolBar()},
            reEditor,
            Buttons{bClear, Stretch, bOK, bCancel},
        }
            .AttachTo(this);
        SetPreferredSize(760, 560);
        SetFirstFocus(reEditor);
        KeepStateIn(UserSettings(), "fHtmlDesigner");
    }

private:
    bool Modified() const { return reEditor.document()->isModified(); }

    // Resets the flag after emptying, so that a second New does not ask again.
    void Clear() {
        reEditor.clear();
        reEditor.document()->setModified(false);
    }

    void Save() {
        // An emptied design stays empty, rather than falling back on the default body when mail is sent.
        const bool empty = reEditor.document()->isEmpty();
        // The document is tested for emptiness because toHtml returns a full page of markup even
        // when there is no text.
        WriteText(BodyFilePath(company_, kind_, "BodyH_"), empty ? QString() : reEditor.toHtml());
        WriteText(BodyFilePath(company_, kind_, "BodyT_"), reEditor.toPlainText());
        // Comes last on purpose: when a file cannot be written, WriteText throws, and the window
        // is not accepted as if the body had been saved.
        Accept();
    }

    void ClearDesign() {
        // Only the editor is emptied; the files stay as they are until OK is pressed.
        if (!Question("Are you sure you want to completely clear the designer?"))
            return;
        Clear();
        cleared_ = true;
    }

    void New() {
        if (!Modified())
            return Clear();
        // The portal mail has no templates, so there is nothing to offer to save and a plain
        // confirmation is enough.
        if (kind_ == kPortalCredentialsKind) {
            if (Question("Clear the editor?"))
                Clear();
            return;
        }
        switch (MsgBox({.kind = MessageKind::Question,
                        .title = "Confirm",
                        .text = "Save changes?",
                        .replies = {Reply::Yes, Reply::No, Reply::Cancel}})) {
            case Reply::Yes: SaveTemplate(); break;
            case Reply::No: Clear(); break;
            default: break;
        }
    }

    void OpenTemplate() {
        if (Modified()) {
            const Reply reply = MsgBox({.kind = MessageKind::Question,
                                        .title = "Confirm",
                                        .text = "Save changes?",
                                        .replies = {Reply::Yes, Reply::No, Reply::Cancel}});
            if (reply == Reply::Cancel)
                return;
            if (reply == Reply::Yes)
                SaveTemplate();
            Clear();
        }
        const auto path = ChooseFileToOpen("Open Email Template", "Email Templates (*.emt)", TemplateFolder(company_));
        if (!path)
            return;
        // The path comes from a dialog where a name may be typed; ReadText would turn a missing
        // file into an empty design without a word.
        if (!QFile::exists(*path))
            throw UserError("The file " + *path + " does not exist.");
        reEditor.setHtml(ReadText(*path));
        reEditor.document()->setModified(false);
        // Only the last extension is dropped: "Offer.2.emt" becomes "Offer.2", and SaveTemplate
        // adds ".emt" again to reach the same file.
        templateName_ = QFileInfo(*path).completeBaseName();
    }

    // Asks until a usable name is given or the user cancels. A blank name, one that IsTemplateName
    // refuses, and a No to overwriting each lead back to the input box.
    void SaveTemplate() {
        for (;;) {
            const auto name = teInputBox("Save Email Template As...", "Email Template Name", templateName_);
            if (!name)
                return;
            if (name->trimmed().isEmpty())
                continue;
            // Trimmed before the test because IsTemplateName refuses outer spaces, which are no
            // reason to turn the user away.
            if (!IsTemplateName(name->trimmed())) {
                Information("A template name cannot hold \"/\", \"\\\" or \"..\".");
                continue;
            }
            const QString path = JoinPath(TemplateFolder(company_), name->trimmed() + ".emt");
            if (QFile::exists(path) &&
                !Question("The file " + name->trimmed() + " already exists. Overwrite existing file?"))
                continue;
            WriteText(path, reEditor.toHtml());
            // Reached only when the file was written, as WriteText throws otherwise; the text then
            // still counts as modified.
            reEditor.document()->setModified(false);
            templateName_ = name->trimmed();
            return;
        }
    }

    // Goes in as plain text at the cursor, so the variable takes on no markup of its own.
    void Insert(const char* variable) { reEditor.insertPlainText(variable); }

    Company& company_;
    QString kind_;
    // The template last opened or saved, without its extension; offered as the name at the next
    // save.
    QString templateName_;
    bool cleared_ = false;

    BodyEditor reEditor{"reEditor"};
    Menu mVariables;
    Command miDate{"miDate", "Today's Date", [this] { Insert("%DATE%"); }};
    Command miDebCred{"miDebCred", "Customer or Supplier Id", [this] { Insert("%DEBCRED%"); }};
    Command miCompany{"miCompany", "Customer or Supplier Company Name", [this] { Insert("%COMPANY%"); }};
    Command miFirstName{"miFirstName", "Contact First Name", [this] { Insert("%FIRSTNAME%"); }};
    Command miSurname{"miSurname", "Contact Surname", [this] { Insert("%SURNAME%"); }};
    Command miTranNo{"miTranNo", "Transaction Number", [this] { Insert("%TRANNO%"); }};
    Command miTranType{"miTranType", "Transaction Type", [this] { Insert("%TRANTYPE%"); }};
    Command miBranch{"miBranch", "Branch Name", [this] { Insert("%BRANCHNAME%"); }};
    Command miBranchAddress1{"miBranchAddress1", "Branch Address 1", [this] { Insert("%BRANCHADDRESS1%"); }};
    Command miBranchAddress2{"miBranchAddress2", "Branch Address 2", [this] { Insert("%BRANCHADDRESS2%"); }};
    Command miBranchPhone{"miBranchPhone", "Branch Phone", [this] { Insert("%BRANCHPHONE%"); }};
    Command miBranchAbn{"miBranchAbn", "Branch ABN", [this] { Insert("%BRANCHABN%"); }};
    Command miUserName{"miUserName", "User Name", [this] { Insert("%USERNAME%"); }};
    Command miPassword{"miPassword", "Password", [this] { Insert("%PASSWORD%"); }};

    Button tbNew{"tbNew", "New", [this] { New(); }};
    Button tbOpen{"tbOpen", "Open", [this] { OpenTemplate(); }};
    Button tbSave{"tbSave", "Save As Template", [this] { SaveTemplate(); }};
    Button tbDefault{"tbDefault", "Default Body", [this] {
                         reEditor.setHtml(kDefaultBody);
                         // Marked as modified so that New and Open ask before this text is
                         // replaced, although the user typed nothing.
                         reEditor.document()->setModified(true);
                     }};
    Button tbVariables{"tbVariables", "Variables"};
    Button bOK{"bOK", "OK", [this] { Save(); }};
    Button bCancel{"bCancel", "Cancel", [this] { Reject(); }};
    Button bClear{"bClear", "Clear", [this] { ClearDesign(); }};
};

}  // namespace

// "Summer offer" passes; "a/b", "..", "v1..2", an empty name and " Summer" with its leading space
// do not.
bool IsTemplateName(const QString& name) {
    return !name.contains('/') && !name.contains('\\') && !name.contains("..") && name.trimmed() == name &&
           !name.isEmpty();
}

void RegisterBodyDesigner(WindowRegistry& registry) {
    registry.Add(Windows::MailBodyDesigner, [](Office& office, const QString& type) -> std::optional<Nothing> {
        BodyDesigner designer(office, type);
        // Cancel gives no result and OK an empty one, so the caller can tell them apart. The
        // window is modal and lives only for this call, which keeps its reference to the company
        // valid.
        if (!designer.ShowModal())
            return std::nullopt;
        return Nothing{};
    });
}

}  // namespace kovra
