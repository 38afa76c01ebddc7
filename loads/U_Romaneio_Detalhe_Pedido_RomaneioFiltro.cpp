// The "Avulso" side of the load assembly dialog: the two criteria with their
// value lists, the billing-preference option, the filter over the candidate
// lists, and the holidays at the delivery cities. The chosen values reach the
// statements as bound parameters, never as text.
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "loads/U_Romaneio_Detalhe_Pedido_RomaneioSql.h"
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio_Feriado.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/RadioButton.h"
#include "platform/grid/TableView.h"

#include <QPalette>
#include <QWidget>

namespace {

// Builds the filter of the candidate list in two stages. Choosing a criterion loads its value
// list, and closing that list stores a condition in filtro1 or filtro2 and its key in
// valorCriterio1 or valorCriterio2. The conditions reach Q_Pedido_Disponivel only when
// b_executaClick joins them to sql_pedido_disponivel, binds the keys and reopens the list, so that
// field must hold the unfiltered text beforehand. The holidays step reads the texts and parameters
// the lists have at that moment and so follows the filter last applied.
const char* const kNenhum = "< Nenhum >";

// Sets both roles because text fields and buttons take their background from different palette
// roles.
void pinta(forms::Control& controle, const QColor& cor) {
    QPalette p = controle.widget()->palette();
    p.setColor(QPalette::Base, cor);
    p.setColor(QPalette::Button, cor);
    controle.widget()->setPalette(p);
}

const QColor kHabilitado(238, 243, 253);
const QColor kDesabilitado(216, 216, 216);

// The text of a list without its ORDER BY, and the ORDER BY.
std::pair<std::string, std::string> separaOrdem(const std::string& sql) {
    // The search runs from the end, so an ORDER BY on its own line inside an earlier subquery is
    // passed over. The cut drops the line break: a text "SELECT A" followed on a new line by
    // "ORDER BY B" gives exactly those two parts, and b_executaClick puts the break back.
    const auto at = sql.rfind("\nORDER BY ");
    if (at == std::string::npos) return {sql, {}};
    return {sql.substr(0, at), sql.substr(at + 1)};
}

// Copies the values of the parameters both queries have.
void copiaParametros(db::Query& origem, db::Query& destino) {
    // Walks the target's parameters, so a name the source lacks keeps the value it already had.
    for (std::size_t i = 0; i < destino.params().count(); ++i) {
        db::Param& p = destino.params()[i];
        if (db::Param* o = origem.params().findParam(p.name())) p.setValue(o->value());
    }
}

}  // namespace

void TF_Romaneio_Detalhe_Pedido_Romaneio::criaCriterios() {
    GroupCriterio = new forms::GroupBox(this, tabAvulso, "GroupCriterio", "");
    GroupCriterio->setBounds(0, 0, 920, 86);
    GroupCriterio->setAlign(forms::Align::top);
    auto* lblCriterio = new forms::Label(this, GroupCriterio, "lblCriterio", "Critério");
    lblCriterio->setBounds(8, 6, 120, 16);
    auto* lblValor = new forms::Label(this, GroupCriterio, "lblValor", "Valor");
    lblValor->setBounds(216, 6, 120, 16);
    // The position in this list is the criterion's code: it goes to valoresCriterio and
    // condicaoCriterio, criterioEmVigor compares it with fixed numbers, and CheckBox1Click takes
    // the last entry for "< Nenhum >". A new or moved entry has to be followed in all of them.
    const std::vector<std::string> itens = {"Região Venda",     "Agente de Vendas",
                                            "Pedido",           "Cliente",
                                            "Nome Fantasia",    "Cidade",
                                            "Categoria Pedido", "Data Preferência Faturamento",
                                            "Setor de Entrega", kNenhum};
    Criterio1 = new forms::ComboBox(this, GroupCriterio, "Criterio1", forms::ComboStyle::dropDownList);
    Criterio1->setBounds(8, 24, 200, 24);
    Criterio1->setItems(itens);
    Criterio2 = new forms::ComboBox(this, GroupCriterio, "Criterio2", forms::ComboStyle::dropDownList);
    Criterio2->setBounds(8, 54, 200, 24);
    Criterio2->setItems(itens);
    LookupValor1 = new forms::DBLookupComboBox(this, GroupCriterio, "LookupValor1");
    LookupValor1->setBounds(216, 24, 300, 24);
    LookupValor1->setListSource(&DS_Valor1);
    // The key and list fields are set once here, so the value list of every criterion must return
    // the columns CHAVE and DESCRICAO.
    LookupValor1->setKeyField("CHAVE");
    LookupValor1->setListField("DESCRICAO");
    LookupValor2 = new forms::DBLookupComboBox(this, GroupCriterio, "LookupValor2");
    LookupValor2->setBounds(216, 54, 300, 24);
    LookupValor2->setListSource(&DS_Valor2);
    LookupValor2->setKeyField("CHAVE");
    LookupValor2->setListField("DESCRICAO");
    b_executa = new forms::Button(this, GroupCriterio, "b_executa", "&Filtrar");
    b_executa->setHint("Executa o filtro");
    b_executa->setBounds(528, 24, 90, 26);
    CheckBox1 = new forms::CheckBox(this, GroupCriterio, "CheckBox1", "F&iltro");
    CheckBox1->setBounds(528, 56, 90, 20);
    CheckBox1->setChecked(true);
    CheckBox2 = new forms::CheckBox(this, GroupCriterio, "CheckBox2", "Preferência Faturamento");
    CheckBox2->setBounds(632, 24, 200, 20);
    CheckBox2->setVisible(false);
    CheckBox2->setEnabled(false);
    RadioButton1 = new forms::RadioButton(this, GroupCriterio, "RadioButton1", "Vencidas");
    RadioButton1->setBounds(632, 50, 100, 20);
    RadioButton1->setVisible(false);
    RadioButton2 = new forms::RadioButton(this, GroupCriterio, "RadioButton2", "A Vencer");
    RadioButton2->setBounds(736, 50, 100, 20);
    RadioButton2->setVisible(false);
}

// Switching the filter either way forgets both conditions. Switching it on only prepares the
// controls and leaves the list as it is until b_executa is pressed; switching it off reopens the
// list with its unfiltered text.
void TF_Romaneio_Detalhe_Pedido_Romaneio::CheckBox1Click(forms::Component*) {
    filtro1.clear();
    filtro2.clear();
    const bool ligado = CheckBox1->checked();
    for (forms::Control* c : std::initializer_list<forms::Control*>{CheckBox2, Criterio1, Criterio2, LookupValor1,
                                                                    LookupValor2, b_executa}) {
        c->setEnabled(ligado);
        pinta(*c, ligado ? kHabilitado : kDesabilitado);
    }
    if (ligado) {
        // The last entry is "< Nenhum >": with ten entries the index set is 9.
        for (forms::ComboBox* c : {Criterio1, Criterio2}) c->setItemIndex(static_cast<int>(c->items().size()) - 1);
        return;
    }
    Q_Pedido_Disponivel.close();
    Q_Pedido_Disponivel.sql().setText(sql_pedido_disponivel);
    reabre(Q_Pedido_Disponivel);
}

// Ticking starts with the overdue option, unticking leaves neither chosen, so b_executaClick finds
// one option set whenever the box has just been ticked.
void TF_Romaneio_Detalhe_Pedido_Romaneio::CheckBox2Click(forms::Component*) {
    const bool ligado = CheckBox2->checked();
    RadioButton1->setEnabled(ligado);
    RadioButton2->setEnabled(ligado);
    RadioButton2->setChecked(false);
    RadioButton1->setChecked(ligado);
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::RadioButton1Click(forms::Component*) {
    if (RadioButton1->checked()) RadioButton2->setChecked(false);
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::RadioButton2Click(forms::Component*) {
    if (RadioButton2->checked()) RadioButton1->setChecked(false);
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::Criterio1Click(forms::Component*) { escolheCriterio(1); }
void TF_Romaneio_Detalhe_Pedido_Romaneio::Criterio2Click(forms::Component*) { escolheCriterio(2); }
void TF_Romaneio_Detalhe_Pedido_Romaneio::LookupValor1CloseUp(forms::Component*) { montaFiltro(1); }
void TF_Romaneio_Detalhe_Pedido_Romaneio::LookupValor2CloseUp(forms::Component*) { montaFiltro(2); }

void TF_Romaneio_Detalhe_Pedido_Romaneio::escolheCriterio(int criterio) {
    forms::ComboBox& combo = criterio == 1 ? *Criterio1 : *Criterio2;
    forms::DBLookupComboBox& valor = criterio == 1 ? *LookupValor1 : *LookupValor2;
    db::Query& lista = criterio == 1 ? Q_Valor1 : Q_Valor2;
    (criterio == 1 ? filtro1 : filtro2).clear();
    // The condition and the open list belong to the criterion just left; dropping both keeps an
    // old value from being applied to the new criterion. The filter then stays empty until a value
    // is picked.
    lista.close();
    if (combo.itemIndex() < 0 || combo.text() == kNenhum) {
        valor.setEnabled(false);
        pinta(valor, kDesabilitado);
        valor.setKeyValue({});
        return;
    }
    valor.setEnabled(true);
    pinta(valor, kHabilitado);
    // The text comes before the values because the parameters to bind are those the new text
    // names.
    lista.sql().setText(montagem::valoresCriterio(combo.itemIndex()));
    parametrosCarga(lista);
    lista.open();
}

// Keeps the condition and its key apart: for criterion 2 the text names :VALOR2 and the key waits
// in valorCriterio2 until the list is reopened. A null key gives an empty condition, which
// b_executaClick skips.
void TF_Romaneio_Detalhe_Pedido_Romaneio::montaFiltro(int criterio) {
    forms::ComboBox& combo = criterio == 1 ? *Criterio1 : *Criterio2;
    forms::DBLookupComboBox& valor = criterio == 1 ? *LookupValor1 : *LookupValor2;
    std::string& filtro = criterio == 1 ? filtro1 : filtro2;
    const db::Value chave = valor.keyValue();
    (criterio == 1 ? valorCriterio1 : valorCriterio2) = chave;
    filtro = db::isNull(chave) ? std::string()
                               : montagem::condicaoCriterio(combo.itemIndex(), criterio == 1 ? ":VALOR1" : ":VALOR2");
}

bool TF_Romaneio_Detalhe_Pedido_Romaneio::criterioEmVigor(const forms::ComboBox& combo) const {
    // In mode "E" the index 9, "< Nenhum >", does not count. In mode "R" it passes this test, but
    // its filter text is empty and is skipped for that reason. With any other mode no criterion
    // counts.
    return (filtroDigitacao == "E" && combo.itemIndex() != 9) || (filtroDigitacao == "R" && combo.itemIndex() != 10);
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::b_executaClick(forms::Component*) {
    if (PageControl2->activePage() == tabReentregas) {
        if (View_Reentregas->canFocus()) View_Reentregas->setFocus();
        abreReentregas();
        return;
    }
    grid::TableView* grade = PageControl2->activePage() == tabMontados ? View_PedidosMontados : View_Disponiveis;
    if (grade->canFocus()) grade->setFocus();
    // Conditions are appended at the end of the text, so the ORDER BY has to come off first and go
    // back on last.
    auto [sql, ordem] = separaOrdem(sql_pedido_disponivel);
    std::vector<std::pair<std::string, db::Value>> valores;
    const std::pair<const forms::ComboBox*, const std::string*> criterios[] = {{Criterio1, &filtro1},
                                                                               {Criterio2, &filtro2}};
    for (int i = 0; i < 2; ++i) {
        const auto& [combo, filtro] = criterios[i];
        if (!criterioEmVigor(*combo) || filtro->empty()) continue;
        // Wrapping after each condition leaves a text to which the next AND can be appended, so
        // the second criterion narrows the result of the first.
        sql = montagem::envolve(sql + " AND " + *filtro);
        // Only applied criteria are listed, so paramByName is asked just for names the text has.
        // With filtro1 empty and filtro2 set, the list holds VALOR2 alone.
        valores.push_back({i == 0 ? "VALOR1" : "VALOR2", i == 0 ? valorCriterio1 : valorCriterio2});
    }
    if (CheckBox2->checked()) {
        // TRUNC compares whole days: a preference of the 10th at 18:00 against a :DATA of the 10th
        // at 14:00 counts as overdue, one of the 11th as still to come. Orders without a
        // preference appear only under the first option.
        if (RadioButton1->checked())
            sql += " AND (V.PREFERENCIA_FATURAMENTO IS NULL OR TRUNC(V.PREFERENCIA_FATURAMENTO) <= TRUNC(:DATA))";
        else if (RadioButton2->checked()) sql += " AND TRUNC(V.PREFERENCIA_FATURAMENTO) > TRUNC(:DATA)";
    }
    Q_Pedido_Disponivel.close();
    Q_Pedido_Disponivel.sql().setText(ordem.empty() ? sql : sql + "\n" + ordem);
    for (const auto& [nome, valor] : valores) Q_Pedido_Disponivel.paramByName(nome).setValue(valor);
    reabre(Q_Pedido_Disponivel);
}

void TF_Romaneio_Detalhe_Pedido_Romaneio::b_FeriadosClick(forms::Component*) {
    db::Query& lista = PageControl2->activePage() == tabReentregas ? Q_Reentregas : Q_Pedido_Disponivel;
    const std::pair<db::Query*, db::Query*> pares[] = {{&lista, &Q_Feriado}, {&Q_Carga, &Q_Feriado_Carga}};
    for (const auto& [origem, feriado] : pares) {
        feriado->close();
        // The list's current text goes in, filter included, so holidays are looked up for the rows
        // on show. Its ORDER BY is cut off because the text is built into a larger statement.
        feriado->sql().setText(montagem::feriados(separaOrdem(origem->sql().text()).first));
        parametrosCarga(*feriado);
        // The later binding wins: the load's values first, then those the list itself runs with,
        // such as VALOR1, and last the company of the selector.
        copiaParametros(*origem, *feriado);
        feriado->paramByName("CODIGO_EMPRESA").setValue(carga.empresaSelecionada);
        feriado->open();
    }
    TF_Romaneio_Detalhe_Pedido_Romaneio_Feriado* janela = feriados_;
    if (!janela) return;
    janela->Mostra(&DS_Feriado, &DS_Feriado_Carga);
    // For a transshipment load the window keeps the size it has.
    if (!carga.transbordo) janela->setBounds(janela->left(), janela->top(), 484, 401);
    janela->showModal();
}
