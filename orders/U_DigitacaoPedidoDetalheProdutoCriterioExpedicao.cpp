/*
 * Edits one dispatch criterion straight on the dataset of the item's dispatch tab, so the dialog
 * holds no copy of the values. When shown, it asks the tab whether the criterion is by date; that
 * hides or shows the date panel and, for a new row, fills in today's date. On save it checks the
 * fields that this kind of criterion needs and only then hands over to the base form. A failed
 * check throws db::Abort, which leaves the dialog's save before the base class is reached.
 */
#include "orders/U_DigitacaoPedidoDetalheProdutoCriterioExpedicao.h"

#include "orders/U_DigitacaoPedidoDetalheProdutoCriterios.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"

#include <QDate>

TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao* F_DigitacaoPedidoDetalheProdutoCriterioExpedicao = nullptr;

namespace {

// An information message with OK, the focus on the edit named, and the abort.
[[noreturn]] void recusa(forms::Control* edit, const std::string& mensagem) {
    forms::messageDlg(mensagem, forms::MsgKind::information, {forms::MsgButton::ok});
    // A control that cannot take the focus is skipped, so the abort below is still reached.
    if (edit->canFocus()) edit->setFocus();
    throw db::Abort();
}

// The owner also serves as the parent, so it must be a forms::Control: the cast is not checked.
forms::Panel* painel(forms::Component* dono, const char* nome, int altura) {
    auto* p = new forms::Panel(dono, static_cast<forms::Control*>(dono), nome);
    p->setAlign(forms::Align::top);
    p->setBounds(0, 0, 360, altura);
    return p;
}

}  // namespace

TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao(
    forms::Component* owner, orders::AbaCriterioExpedicao& aba, std::string name)
    : TF_DetailGrid5(owner, std::move(name)),
      aba_(aba) {
    setCaption("Detalhes Critério Expedição");
    setBounds(0, 0, 380, 230);
    db::DataSource* fonte = aba.DS_CriterioExpedicao.get();

    pnlData = painel(this, "pnlData", 56);
    lblDataInicial = orders::rotulo(this, pnlData, "lblDataInicial", "Data Inicial", 12, 6, 200);
    DBDateEdit1 = new forms::DBDateEdit(this, pnlData, "DBDateEdit1");
    DBDateEdit1->setBounds(12, 24, 120, 24);
    DBDateEdit1->setDataSource(fonte);
    DBDateEdit1->setDataField("DATA_INICIAL");
    orders::rotulo(this, pnlData, "lblA", "a", 140, 28, 14);
    DBDateEdit2 = new forms::DBDateEdit(this, pnlData, "DBDateEdit2");
    DBDateEdit2->setBounds(158, 24, 120, 24);
    DBDateEdit2->setDataSource(fonte);
    DBDateEdit2->setDataField("DATA_FINAL");
    pnlLote = painel(this, "pnlLote", 56);
    lblLote = orders::rotulo(this, pnlLote, "lblLote", "Número Lote", 12, 6, 200);
    DBEditLote = orders::edicao(this, pnlLote, "DBEditLote", fonte, "NUMERO_LOTE", 12, 24, 200);
    pnlQuantidade = painel(this, "pnlQuantidade", 56);
    lblQuantidade = orders::rotulo(this, pnlQuantidade, "lblQuantidade", "Quantidade", 12, 6, 200);
    DBEditQuantidade = orders::edicao(this, pnlQuantidade, "DBEditQuantidade", fonte, "QUANTIDADE", 12, 24, 120);
    FirstTabField = DBDateEdit1;

    onShow = [this](forms::Component* s) { FormShow(s); };
    B_Grava->onClick = [this](forms::Component* s) { B_GravaClick(s); };
    F_DigitacaoPedidoDetalheProdutoCriterioExpedicao = this;
}

TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::~TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao() {
    // Cleared only when it still points here, because a dialog created later may have taken the
    // pointer over.
    if (F_DigitacaoPedidoDetalheProdutoCriterioExpedicao == this)
        F_DigitacaoPedidoDetalheProdutoCriterioExpedicao = nullptr;
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::FormShow(forms::Component* sender) {
    pnlData->setVisible(aba_.criterioData());
    // DBDateEdit1 lies on the panel just hidden, so the first field is changed before the base
    // FormShow runs.
    if (!pnlData->visible()) FirstTabField = DBEditLote;
    TF_DetailGrid5::FormShow(sender);
    db::Query& criterio = *aba_.Q_CriterioExpedicao;
    if (criterio.state() == db::DatasetState::Insert && pnlData->visible()) {
        // Dates are day counts from 30/12/1899, so 01/01/1900 would be 2; the count is whole, with
        // no time of day.
        const db::DateTime hoje{double(QDate(1899, 12, 30).daysTo(QDate::currentDate()))};
        criterio.fieldByName("DATA_INICIAL").setValue(hoje);
        criterio.fieldByName("DATA_FINAL").setValue(hoje);
    }
}

void TF_DigitacaoPedidoDetalheProdutoCriterioExpedicao::B_GravaClick(forms::Component* sender) {
    ExecutaOnExit();
    db::Query& criterio = *aba_.Q_CriterioExpedicao;
    if (pnlData->visible()) {
        db::Field& inicial = criterio.fieldByName("DATA_INICIAL");
        db::Field& final = criterio.fieldByName("DATA_FINAL");
        if (inicial.isNull()) recusa(DBDateEdit1, "Data Inicial Deve Ser Preenchida.");
        if (final.isNull()) recusa(DBDateEdit2, "Data Final Deve Ser Preenchida.");
        // Equal dates pass, which allows a range of a single day.
        if (final.asFloat() < inicial.asFloat()) recusa(DBDateEdit1, "Data Inicial Deve Ser Menor Que a Data Final");
    } else {
        // A batch number made only of spaces counts as empty.
        if (db::trimmed(criterio.fieldByName("NUMERO_LOTE").asString()).empty())
            recusa(DBEditLote, "Número do Lote dev ser Preenchido.");
    }
    TF_DetailGrid5::B_GravaClick(sender);
}
