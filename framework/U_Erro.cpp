/*
 * Turns a failure into something the user can read and copy. Translate takes the raw text of the
 * exception and picks a path: a message holding CTB_ONLINE goes to the list of accounting
 * inconsistencies, another one is reworded by the database and shown in this modal window.
 * Failures met on the way are added to the technical text, so they do not replace the first error.
 * When the window cannot serve, a plain message box takes over, and stderr after that.
 */
#include "framework/U_Erro.h"

#include "framework/Pictures.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Query.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/FormPointer.h"
#include "platform/forms/Image.h"
#include "platform/forms/Memo.h"
#include "platform/forms/Menu.h"
#include "platform/forms/ScriptError.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QWidget>

#include <cstdio>

TF_Erro* F_Erro = nullptr;

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 220;

// The user's wording of a raw message, as the database gives it.
std::string mensagemUsuario(const std::string& message) {
    // The message travels as the bound parameter :1, so quotes inside it do not disturb the
    // statement. A failure here is left to Translate, which then shows the raw message.
    db::Query query;
    query.setDatabaseName("Data_Base");
    query.sql().add("select orvex.pkg_erro.mensagem_erro(:1) mensagem from dual");
    query.paramByName("1").setAsString(message);
    query.open();
    return query.fieldByName("mensagem").asString();
}

void executaBloco(const std::string& block) {
    db::Query query;
    query.setDatabaseName("Data_Base");
    query.sql().add(block);
    query.execSQL();
}

// Appends a later failure below the first one, so the original text stays on top.
// ExibeInconsistencias may call it twice, which stacks the error, the listing failure and the
// clearing failure, with a blank line between them.
std::string comFalhaSecundaria(const std::string& technical, const std::string& what, const std::string& failure) {
    return technical + "\n\n" + what + ": " + failure;
}

// The last resort when the window itself cannot be used: a plain error box.
void mensagemSimples(const std::string& text) {
    try {
        forms::messageDlg(text, forms::MsgKind::error, {forms::MsgButton::ok});
    } catch (const forms::ScriptError&) {
        throw;  // a test that did not script the box has been told already
    } catch (const std::exception& e) {
        // Nothing is left to show the text with, so it goes to stderr and the failure stops here;
        // throwing again would send an exception out of the error handler itself.
        std::fprintf(stderr, "Cannot show the error \"%s\": %s\n", text.c_str(), e.what());
    }
}

}  // namespace

TF_Erro::TF_Erro(forms::Component* owner, std::string name) : forms::Form(owner, std::move(name)) {
    setCaption("Mensagem");
    setBorderStyle(forms::BorderStyle::none);
    setPosition(forms::FormPosition::screenCenter);
    widget()->resize(kWidth, kHeight);

    Image1 = new forms::Image(this, this, "Image1");
    Image1->setAlign(forms::Align::client);
    Image1->setStretch(true);
    Image1->setPicture(errorBackground({kWidth, kHeight}, "Mensagem"));

    Image2 = new forms::Image(this, this, "Image2");
    Image2->setBounds(20, 52, 48, 48);
    Image2->setPicture(errorIcon(48));

    Memo1 = new forms::Memo(this, this, "Memo1");
    Memo1->setBounds(84, 46, kWidth - 84 - 20, 114);
    Memo1->setReadOnly(true);
    Memo1->setBorder(false);
    QFont font = Memo1->widget()->font();
    font.setPointSize(10);
    Memo1->widget()->setFont(font);

    PopupMenu1 = new forms::PopupMenu(this, "PopupMenu1");
    Copiarinformaestcnicas1 =
        new forms::MenuItem(this, PopupMenu1, "Copiarinformaestcnicas1", "Copiar informações técnicas");
    Fechar1 = new forms::MenuItem(this, PopupMenu1, "Fechar1", "Fechar", "Enter");
    Memo1->setPopupMenu(PopupMenu1);

    SpeedButton1 = new forms::SpeedButton(this, this, "SpeedButton1", "&OK");
    SpeedButton1->setFlat(false);
    // In the 460 by 220 window the button starts at 460 - 20 - 90 = 350 and 220 - 12 - 30 = 178,
    // which leaves 20 free at the right and 12 at the bottom.
    SpeedButton1->setBounds(kWidth - 20 - 90, kHeight - 12 - 30, 90, 30);

    SpeedButton1->onClick = [this](forms::Component* sender) { SpeedButton1Click(sender); };
    Fechar1->onClick = [this](forms::Component* sender) { SpeedButton1Click(sender); };
    Copiarinformaestcnicas1->onClick = [this](forms::Component* sender) { Copiarinformaestcnicas1Click(sender); };
}

void TF_Erro::SpeedButton1Click(forms::Component*) { setModalResult(forms::mrOk); }

void TF_Erro::Copiarinformaestcnicas1Click(forms::Component*) {
    const std::string text = "****** Mensagem Exibida ******\n" + Memo1->text() + "\n\n" +
                             "****** Mensagem Técnica ******\n" + sMensagemTecnica;
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void TF_Erro::Translate(forms::Component*, const std::exception& E) {
    const std::string message = E.what();
    try {
        if (message.find("CTB_ONLINE") != std::string::npos) {
            ExibeInconsistencias(message);
            return;
        }
        std::string wording, technical = message;
        try {
            wording = mensagemUsuario(message);
        } catch (const std::exception& failure) {
            wording = message;
            technical = comFalhaSecundaria(message, "Falha ao ler a mensagem do usuário", failure.what());
        }
        ExibeMensagem(wording, technical);
    } catch (const forms::ScriptError&) {
        // Passed on here, before the handlers below could turn it into a message box.
        throw;
    } catch (const std::exception& failure) {
        mensagemSimples(comFalhaSecundaria(message, "Falha ao exibir o erro", failure.what()));
    } catch (...) {
        mensagemSimples(message);
    }
}

void TF_Erro::ExibeMensagem(const std::string& wording, const std::string& technical) {
    if (visible() || isModal()) {
        // A failure while this window is up (copying, for one): it keeps what it shows.
        mensagemSimples(technical);
        return;
    }
    // Set before showModal, because the copy command reads it while the window is up.
    sMensagemTecnica = technical;
    Memo1->setText(wording);
    showModal();
}

void TF_Erro::ExibeInconsistencias(const std::string& message) {
    std::string technical = message;
    bool shown = false;
    try {
        executaBloco(std::string("BEGIN") + "  ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;" + "END;");
        auto* form = forms::Form::create<TF_ProcessarContabilizacaoInconsistencia>(&forms::application());
        // Other code runs during showModal and may destroy the form, so the guard asks the
        // FormPointer first. alive is declared before release and therefore still exists when the
        // guard runs.
        const forms::FormPointer alive(form);
        auto release = core::onScopeExit([&alive] {
            if (forms::Form* f = alive.get()) forms::Component::destroy(f);
        });
        form->Q_Inconsistencia.close();
        form->Q_Inconsistencia.open();
        if (!form->Q_Inconsistencia.isEmpty()) {
            form->showModal();
            shown = true;
        }
    } catch (const std::exception& failure) {
        shown = false;
        technical = comFalhaSecundaria(technical, "Falha ao exibir as inconsistências contábeis", failure.what());
    }
    // Clearing runs whether the list was shown, was empty or failed, so that rows recorded for
    // this error are not listed with the next one.
    bool zeroed = true;
    try {
        executaBloco(std::string("BEGIN") + "  ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;" +
                     "  DELETE ORVEX_FIS.INCONSISTENCIA_CONTABILIZACAO;" + "END;");
    } catch (const std::exception& failure) {
        zeroed = false;
        technical = comFalhaSecundaria(technical, "Falha ao limpar as inconsistências contábeis", failure.what());
    }
    // Without rows to list, or when listing or clearing them failed, the error itself is shown.
    if (!shown || !zeroed) ExibeMensagem(message, technical);
}
