/*
 * Asks for the number of an existing load and hands it to an add-orders window. The number is
 * typed or picked through the shared lookup, and both the lookup and the confirmation build on
 * SqlRomaneios, so a load that is not offered cannot be confirmed either. On success the number is
 * written straight into the target window. The caller learns the outcome from cancela, which each
 * show resets and the close handler sets unless the confirmation went through.
 */
#include "loads/U_DigitacaoPedidoSelecionaRomaneio.h"

#include "framework/FormEvents.h"
#include "framework/NumEdit.h"
#include "framework/ToolBarStrip.h"
#include "framework/U_PesquisaGlobal5.h"
#include "loads/U_Adiciona_Pedido_Romaneio.h"
#include "loads/U_Adiciona_Pedido_Romaneio_Carregamento.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"

#include <QString>

TF_DigitacaoPedidoSelecionaRomaneio* F_DigitacaoPedidoSelecionaRomaneio = nullptr;

TF_DigitacaoPedidoSelecionaRomaneio::TF_DigitacaoPedidoSelecionaRomaneio(forms::Component* owner, std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Selecione o Romaneio");
    setBorderStyle(forms::BorderStyle::single);
    setBounds(0, 0, 330, 140);
    // The inherited exit button and its menu item become the confirmation here, so both lead to
    // B_SairClick, and leaving without a choice gets a button of its own.
    B_Sair->setCaption("&Ok");
    B_Sair->setAlign(forms::Align::left);
    SpeedButton3 = toolBarButton(*this, ToolBar1, "SpeedButton3", "&Cancel", 70, ToolBar1->height());
    SpeedButton3->setHint("Sair do programa");
    // Enter confirms; Escape no longer closes through the menu.
    Sair1->setCaption("C&onfirma");
    Sair1->setShortCut(forms::shortCutFromText("Enter"));

    Label1 = new forms::Label(this, this, "Label1", "Romaneio");
    Label1->setBounds(16, 82, 70, 16);
    NumEdit1 = new TNumEdit(this, this, "NumEdit1");
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->setBounds(90, 78, 160, 24);
    SpeedButton1 = new forms::SpeedButton(this, this, "SpeedButton1", "...");
    SpeedButton1->setBounds(256, 78, 26, 24);

    // The handlers below are assigned after this call so that they are the ones that stand.
    // FormCreate and FormShow call the base versions themselves.
    connectFormEvents(*this);
    onCreate = [this](forms::Component* s) { FormCreate(s); };
    onShow = [this](forms::Component* s) { FormShow(s); };
    onClose = [this](forms::Component* s, forms::CloseAction& a) { FormClose(s, a); };
    B_Sair->onClick = [this](forms::Component* s) { B_SairClick(s); };
    Sair1->onClick = [this](forms::Component* s) { B_SairClick(s); };
    SpeedButton1->onClick = [this](forms::Component* s) { SpeedButton1Click(s); };
    SpeedButton3->onClick = [this](forms::Component* s) { SpeedButton3Click(s); };
}

void TF_DigitacaoPedidoSelecionaRomaneio::FormCreate(forms::Component* sender) {
    TF_Single_Form5::FormCreate(sender);
    // Any value other than "R" selects the team statement. Creation puts "R" back, so a caller
    // that wants teams has to set the field after that.
    vFiltroDigitacaoPedido = std::string(1, 'R');
}

void TF_DigitacaoPedidoSelecionaRomaneio::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    // Both flags are cleared on each show so that a window used again does not report its previous
    // answer.
    confirmado_ = false;
    cancela = false;
}

void TF_DigitacaoPedidoSelecionaRomaneio::FormClose(forms::Component*, forms::CloseAction&) {
    // Catches the ways of closing that pass through no button: without a completed confirmation,
    // the result is a cancel.
    if (!confirmado_) cancela = true;
}

// The text must end inside the WHERE clause, because B_SairClick appends a further "and" condition
// and the lookup its own markers. A load dated 90 days ago is still offered, one from 91 days ago
// is not.
std::string TF_DigitacaoPedidoSelecionaRomaneio::SqlRomaneios() const {
    if (vFiltroDigitacaoPedido == "R")
        return "select distinct /*PRG# 0274*/ r.sequencial_romaneio \"Romaneio\", r.data \"Data\","
               " re.nome \"Região de Venda\"\n"
               "  from orvex_ven.romaneio r, orvex_fin.regiao_venda re, orvex_fin.regiao_usuario ru\n"
               " where re.sequencial_regiao_venda = r.sequencial_regiao_venda\n"
               "   and ru.sequencial_regiao_venda = r.sequencial_regiao_venda\n"
               "   and ru.usuario = r.usuario_visto\n"
               "   and r.numero_lacre is null\n"
               "   and trunc(r.data) >= trunc(sysdate) - 90";
    // Teams are reached through the orders, so a load without orders does not appear. DISTINCT
    // merges the orders of one team into a single row, but a load with orders of two teams is
    // listed once for each.
    return "select distinct /*PRG# 0274*/ r.sequencial_romaneio \"Romaneio\", r.data \"Data\","
           " eqp.descricao \"Equipe de Venda\"\n"
           "  from orvex_ven.romaneio r, orvex_ven.pedido p, orvex_ven.equipe_venda eqp,"
           " orvex_ven.equipe_venda_usuario evu\n"
           " where p.sequencial_romaneio = r.sequencial_romaneio\n"
           "   and eqp.id_equipe_venda = p.id_equipe_venda\n"
           "   and evu.id_equipe_venda = eqp.id_equipe_venda\n"
           "   and evu.username = r.usuario_visto\n"
           "   and r.numero_lacre is null\n"
           "   and trunc(r.data) >= trunc(sysdate) - 90";
}

void TF_DigitacaoPedidoSelecionaRomaneio::SpeedButton1Click(forms::Component*) {
    NumEdit1->setFocus();
    if (!F_PesquisaGlobal5) return;  // the shared lookup exists once the library has started
    std::string sql = SqlRomaneios();
    sql += "\n/* Clausula WHERE */ /* Clausula ORDER BY */";
    const db::Value v = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch);
    // A null result leaves the number already typed as it was.
    if (!db::isNull(v)) NumEdit1->SetValue(db::toFloat(v, "Romaneio"));
}

void TF_DigitacaoPedidoSelecionaRomaneio::B_SairClick(forms::Component*) {
    db::Query q("Q_Romaneio");
    q.setDatabaseName("Data_Base");
    std::string sql = SqlRomaneios();
    // Running the offered statement again with the number refuses a sealed or older load just as
    // it does an unknown one.
    sql += "\n   and r.sequencial_romaneio = :sequencial_romaneio";
    q.sql().setText(sql);
    q.paramByName("sequencial_romaneio").setAsFloat(NumEdit1->Value());
    q.open();
    if (q.isEmpty()) {
        forms::messageDlg("Atenção! Romaneio não encontrado.", forms::MsgKind::information, {forms::MsgButton::ok});
        return;
    }
    // The tests run from left to right, so the field is read only when the order window exists and
    // its parameter query is open with a row. In all other cases the plain window is the target.
    const bool carregamento = F_DigitacaoPedido && F_DigitacaoPedido->Q_Parametros->active() &&
                              !F_DigitacaoPedido->Q_Parametros->isEmpty() &&
                              F_DigitacaoPedido->Q_Parametros->fieldByName("UTILIZA_ORDEM_CARREGAMENTO").asFloat() != 0;
    // The cast gives both branches a common pointer type, which the conditional operator needs for
    // two sibling classes.
    TF_AdicionaPedidoRomaneioBase* janela =
        carregamento ? static_cast<TF_AdicionaPedidoRomaneioBase*>(F_AdicionaPedidoRomaneioCarregamento)
                     : F_AdicionaPedidoRomaneio;
    // When the global pointer is not set, the owner is used, provided it is one of the add-orders
    // windows.
    if (!janela) janela = dynamic_cast<TF_AdicionaPedidoRomaneioBase*>(owner());
    if (janela) {
        // Format 'f' with no decimals keeps a large number in plain digits, such as 1234567, where
        // a general format could switch to an exponent.
        janela->sequencial_romaneio = QString::number(NumEdit1->Value(), 'f', 0).toStdString();
        janela->existe_romaneio = true;
    }
    cancela = false;
    // This has to be set before close(), since FormClose looks at it and would otherwise turn the
    // confirmation into a cancel.
    confirmado_ = true;
    close();
}

void TF_DigitacaoPedidoSelecionaRomaneio::SpeedButton3Click(forms::Component*) {
    cancela = true;
    close();
}
