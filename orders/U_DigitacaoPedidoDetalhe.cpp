/*
 * Sets up and tears down the order detail form, saves its observations and reads fields of the
 * order row with defaults. The constructor builds the data objects first, then the controls, and
 * wires the events last, since the wiring dereferences both. FormCreate makes a hidden
 * price-release form owned by this one and publishes it in a global; FormDestroy, or failing that
 * the destructor, clears that global. The campo readers accept a missing table or field, so
 * handlers can call them before an order is loaded.
 */
#include "orders/U_DigitacaoPedidoDetalhe.h"

#include "commercial/U_LiberacaoPreco.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/StoredProc.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/TableView.h"

#include <chrono>
#include <thread>

TF_DigitacaoPedidoDetalhe* F_DigitacaoPedidoDetalhe = nullptr;

namespace digitacao_pedido {
double vIndiceDolar = 0;
bool vSomenteVisualizacao = false;
}  // namespace digitacao_pedido

TF_DigitacaoPedidoDetalhe::TF_DigitacaoPedidoDetalhe(forms::Component* owner, TF_DigitacaoPedido& lista,
                                                     std::string name)
    : TF_DetailGrid5(owner, std::move(name)),
      lista_(lista) {
    // Kept as a replaceable callable; this default blocks the calling thread for the given
    // milliseconds.
    pausaTentativa = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    setCaption("Detalhe Pedido");
    setBounds(0, 0, 1240, 780);
    montaDados();
    montaCabecalho();
    montaLateral();
    montaObservacoes();
    montaAbas();
    // Must stay after the builders above: it assigns handlers through the pointers they fill.
    ligaEventos();
    FirstTabField = DBEdit1;
}

TF_DigitacaoPedidoDetalhe::~TF_DigitacaoPedidoDetalhe() {
    if (F_DigitacaoPedidoDetalhe == this) F_DigitacaoPedidoDetalhe = nullptr;
    if (F_LiberacaoPreco && F_LiberacaoPreco->owner() == this) F_LiberacaoPreco = nullptr;  // freed with the form
    // These callbacks capture this form. They are detached before the components go, so that a
    // query event raised during teardown cannot run a handler on a half-destroyed form.
    Q_Item_Pedido->afterScroll = nullptr;
    Q_Item_Pedido->beforeOpen = nullptr;
    desligaEventosItens();
    Q_Categoria->afterOpen = nullptr;
    quiet();
    destroyComponents();
}

// The handlers capture this without owning it. Those set on datasets therefore have to be cleared
// in the destructor, so a new dataset handler added here needs its counterpart there.
void TF_DigitacaoPedidoDetalhe::ligaEventos() {
    btnAtualizaLimiteCredito->onClick = [this](forms::Component* s) { btnAtualizaLimiteCreditoClick(s); };
    onShow = [this](forms::Component* s) { FormShow(s); };
    onCreate = [this](forms::Component* s) { FormCreate(s); };
    onDestroy = [this](forms::Component* s) { FormDestroy(s); };
    Q_Item_Pedido->beforeOpen = [this](db::Dataset&) { Q_Item_PedidoBeforeOpen(); };
    Q_Item_Pedido->afterScroll = [this](db::Dataset&) { Q_Item_PedidoAfterScroll(); };
    b_nota_dev->onClick = [this](forms::Component* s) { b_nota_devClick(s); };
    DBNotaDevolucao->onExit = [this](forms::Component* s) { DBNotaDevolucaoExit(s); };
    // F3 in the return-note field acts as a click on the button beside it, but not while that
    // button is disabled.
    DBNotaDevolucao->onKeyDown = [this](forms::Component*, forms::Key& key, forms::ShiftState) {
        if (key == forms::keys::f3 && b_nota_dev->enabled()) b_nota_dev->click();
    };
    CheckBox1->onClick = [this](forms::Component* s) { CheckBox1Click(s); };
    AdrockDBDateTimeEdit1->onChange = [this](forms::Component* s) { AdrockDBDateTimeEdit1PropertiesChange(s); };
    dblkModalidadeFrete->onCloseUp = [this](forms::Component* s) { dblkModalidadeFreteCloseUp(s); };
    chkCobrarFrete->onClick = [this](forms::Component* s) { chkCobrarFreteClick(s); };
    PageControl1->onChange = [this](forms::Component* s) { PageControl1Change(s); };
    btnLiberarPrecoVenda->onClick = [this](forms::Component* s) { btnLiberarPrecoVendaClick(s); };
    btnSituacaoPagamento->onClick = [this](forms::Component* s) { btnSituacaoPagamentoClick(s); };
    B_SolicitaCredito->onClick = [this](forms::Component* s) { B_SolicitaCreditoClick(s); };
    ligaEventosRefaturamento();
    ligaEventosFechamento();
    onActivate = [this](forms::Component* s) { FormActivate(s); };
    ligaEventosCabecalho();
    ligaEventosItens();
}

void TF_DigitacaoPedidoDetalhe::FormCreate(forms::Component* sender) {
    // Reset before the base class's FormCreate, so whatever runs from there already finds the
    // flags false.
    FConsultaRomaneio = FEdicaoDoRomaneio = v_gerado_automatico_ordem_transferencia = false;
    TF_DetailGrid5::FormCreate(sender);
    promocional_ate = especial_ate = financeiro_ate = 0;
    // The price-release list the item's release button drives, never shown.
    F_LiberacaoPreco = forms::Form::create<TF_LiberacaoPreco>(this);
}

// The global may belong to another detail form, so it is destroyed just when this form owns it.
// Setting it to null afterwards keeps the destructor and other users from touching a freed form.
void TF_DigitacaoPedidoDetalhe::FormDestroy(forms::Component*) {
    if (F_LiberacaoPreco && F_LiberacaoPreco->owner() == this) {
        forms::Component::destroy(F_LiberacaoPreco);
        F_LiberacaoPreco = nullptr;
    }
}

// Saves nothing when the order is being deleted. Otherwise pending edits of the observations are
// posted before the order's occurrence is recorded, which happens even when there was nothing to
// post.
void TF_DigitacaoPedidoDetalhe::GravaObservacoesPedido(bool exclusao) {
    if (exclusao) return;
    if (lista_.Q_Observacoes->state() == db::DatasetState::Edit) lista_.Q_Observacoes->post();
    lista_.GravaOcorrenciaPedido();
}

void TF_DigitacaoPedidoDetalhe::PageControl1Change(forms::Component*) {
    if (PageControl1->canFocus()) PageControl1->setFocus();
    // An invoiced order's observations are only read.
    const bool semFaturamento = campoNulo("DATA_FATURAMENTO");
    // campoNulo is also true when there is no order row or no such field, so the memos are
    // editable then.
    DBMemo5->setEnabled(semFaturamento);
    DBMemoCorpoNota->setEnabled(semFaturamento);
    if (PageControl1->activePage() == tabDistribuicaoRede) MontaGradeDistribuicaoRede();
    if (PageControl1->activePage() == tabComissao) {
        // The query is reopened each time this page becomes active, so it follows the current
        // order. Without an order the parameter is 0.
        Q_ItemComissao->close();
        Q_ItemComissao->paramByName("sequencial_pedido").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
        Q_ItemComissao->open();
    }
}

// ---- Reading the order row

std::string TF_DigitacaoPedidoDetalhe::campoTexto(const char* campo) const {
    // A missing table or field reads as empty text, the same as an empty value.
    db::Field* f = MainTable ? MainTable->findField(campo) : nullptr;
    return f ? f->asString() : std::string();
}

// Gives 0 for a missing field, a null and a value that cannot be converted to a number. A caller
// that must tell these from a real zero has to ask campoNulo first, which still does not reveal a
// failed conversion.
double TF_DigitacaoPedidoDetalhe::campoNumero(const char* campo) const {
    db::Field* f = MainTable ? MainTable->findField(campo) : nullptr;
    if (!f || f->isNull()) return 0;
    try {
        return f->asFloat();
    } catch (const std::exception&) {
        return 0;
    }
}

// A missing table or field counts as null, so false means that a value is really there.
bool TF_DigitacaoPedidoDetalhe::campoNulo(const char* campo) const {
    db::Field* f = MainTable ? MainTable->findField(campo) : nullptr;
    return !f || f->isNull();
}
