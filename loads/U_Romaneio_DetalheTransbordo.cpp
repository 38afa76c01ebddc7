// The load form's transshipment tab: the loads that take part of this load's
// cargo on other trucks, their defaults from this load, the checks before
// one is stored, and the buttons that run the transshipment header on them.
#include "dbutil/U_Global_Library.h"
#include "loads/U_Romaneio.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "loads/U_Romaneio_DetalheApoio.h"
#include "loads/U_Romaneio_Detalhe_Transbordo.h"
#include "platform/db/Convert.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <QVariant>

using namespace romaneio_detalhe;

namespace {

// The parameter is the master load, and the rows are the loads that point to it and carry the
// transshipment flag. The LEFT JOINs keep a load whose carrier, driver or helpers are not filled
// in. The joined names and the vehicle description are for display; the insert and update
// statements do not write them.
const char* const kRomaneioTransbordo =
    R"(SELECT /*PRG # 4232*/ R.SEQUENCIAL_ROMANEIO, R.CODIGO_EMPRESA, R.SEQUENCIAL_REGIAO_VENDA,
       R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_TRANSPORTADORA, R.DATA, R.DATA_SAIDA, R.PLACA_VEICULO,
       R.UF_PLACA, R.CODIGO_VEICULO, R.CODIGO_MOTORISTA, R.CODIGO_ENTREGADOR, R.CODIGO_ENTREGADOR2,
       T.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA, M.NOME MOTORISTA_NOME, EN.NOME ENTREGADOR_NOME,
       EN2.NOME ENTREGADOR_NOME2,
       SUBSTR(ORVEX_FRO.DESCRICAO_EQUIPAMENTO(R.CODIGO_VEICULO), 1, 100) VEICULO_DESCRICAO,
       R.TRANSBORDO_CARGA, R.FRETE, R.TIPO_TRANSPORTE, R.EXPEDIDO, R.LIBERADO, R.OBSERVACOES,
       R.OBSERVACAO_NOTA_GERAL
  FROM ORVEX_VEN.ROMANEIO R
  LEFT JOIN ORVEX_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA
  LEFT JOIN ORVEX_RH.FUNCIONARIO M ON M.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA
  LEFT JOIN ORVEX_RH.FUNCIONARIO EN ON EN.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR
  LEFT JOIN ORVEX_RH.FUNCIONARIO EN2 ON EN2.CODIGO_FUNCIONARIO = R.CODIGO_ENTREGADOR2
 WHERE R.SEQUENCIAL_ROMANEIO_MESTRE = :SEQUENCIAL_ROMANEIO
   AND NVL(R.TRANSBORDO_CARGA, 0) = 1
 ORDER BY R.SEQUENCIAL_ROMANEIO DESC)";

const char* const kAdvertencia = ".:: Advertência ::.";

// Reads a null field as 0, so the comparisons below need no null test of their own.
double numero(const db::Field& f) { return f.isNull() ? 0.0 : f.asFloat(); }

// Tells the user the reason and then stops the running operation with db::Abort. Being noreturn,
// it lets the checks go on below it without an else.
[[noreturn]] void recusa(const std::string& texto) {
    mensagem(texto, forms::MsgKind::error);
    throw db::Abort();
}

// Whether the entity of a registry row is active; a code whose registry row
// or entity is missing counts as inactive.
bool entidadeAtiva(const std::string& tabela, const std::string& chave, double codigo) {
    // Two steps: the registry row gives the entity number, and the entity is then asked whether it
    // is active. The null test has to come before toFloat.
    const db::Value entidade = RetornaCampo(tabela, "ID_ENTIDADE", chave, "", db::Value(codigo));
    return !db::isNull(entidade) && EntidadeAtiva(db::toFloat(entidade, "ID_ENTIDADE")) != 0;
}

}  // namespace

// Has to run before a transshipment row is posted or deleted, because regraTransbordo, called
// after both, uses the buttons created here.
void TF_Romaneio_Detalhe::criaTransbordo() {
    Q_RomaneioTransbordo.sql().setText(kRomaneioTransbordo);
    // With cached updates a post or delete stays in memory until applyUpdates sends it through the
    // statements of Upd_RomaneioTransbordo.
    Q_RomaneioTransbordo.setCachedUpdates(true);
    Upd_RomaneioTransbordo.insertSql().setText(
        "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, SEQUENCIAL_TRANSPORTADORA, DATA, "
        "DATA_SAIDA, PLACA_VEICULO, UF_PLACA, CODIGO_VEICULO, CODIGO_MOTORISTA, SEQUENCIAL_REGIAO_VENDA, "
        "CODIGO_ENTREGADOR, CODIGO_ENTREGADOR2, SEQUENCIAL_ROMANEIO_MESTRE, TRANSBORDO_CARGA, FRETE, TIPO_TRANSPORTE, "
        "EXPEDIDO, LIBERADO, OBSERVACOES, OBSERVACAO_NOTA_GERAL) VALUES (:SEQUENCIAL_ROMANEIO, :CODIGO_EMPRESA, "
        ":SEQUENCIAL_TRANSPORTADORA, :DATA, :DATA_SAIDA, :PLACA_VEICULO, :UF_PLACA, :CODIGO_VEICULO, "
        ":CODIGO_MOTORISTA, :SEQUENCIAL_REGIAO_VENDA, :CODIGO_ENTREGADOR, :CODIGO_ENTREGADOR2, "
        ":SEQUENCIAL_ROMANEIO_MESTRE, :TRANSBORDO_CARGA, :FRETE, :TIPO_TRANSPORTE, :EXPEDIDO, :LIBERADO, "
        ":OBSERVACOES, :OBSERVACAO_NOTA_GERAL)");
    // An edit stores the carrier, vehicle, crew and notes. Company, region, master load, dates,
    // freight and the expedition and release flags are left out, so they keep the values they were
    // inserted with.
    Upd_RomaneioTransbordo.modifySql().setText(
        "UPDATE ORVEX_VEN.ROMANEIO SET SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA, "
        "PLACA_VEICULO = :PLACA_VEICULO, UF_PLACA = :UF_PLACA, CODIGO_VEICULO = :CODIGO_VEICULO, "
        "CODIGO_MOTORISTA = :CODIGO_MOTORISTA, CODIGO_ENTREGADOR = :CODIGO_ENTREGADOR, "
        "CODIGO_ENTREGADOR2 = :CODIGO_ENTREGADOR2, OBSERVACOES = :OBSERVACOES, "
        "OBSERVACAO_NOTA_GERAL = :OBSERVACAO_NOTA_GERAL WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO");
    Upd_RomaneioTransbordo.deleteSql().setText(
        "DELETE FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO");
    Q_RomaneioTransbordo.setUpdateObject(&Upd_RomaneioTransbordo);
    // An insert gets its defaults from this load, a post can be refused in BeforePost, and after a
    // post or delete regraTransbordo sets the controls again.
    Q_RomaneioTransbordo.afterInsert = [this](db::Dataset& d) { Q_RomaneioTransbordoAfterInsert(d); };
    Q_RomaneioTransbordo.beforePost = [this](db::Dataset& d) { Q_RomaneioTransbordoBeforePost(d); };
    Q_RomaneioTransbordo.afterPost = [this](db::Dataset& d) { Q_RomaneioTransbordoAfterPost(d); };
    // A load that still carries orders or certificates is kept, as the load list keeps it.
    Q_RomaneioTransbordo.beforeDelete = [this](db::Dataset& d) {
        if (TF_Romaneio* l = lista()) l->Q_RomaneioBeforeDelete(d);
    };
    Q_RomaneioTransbordo.afterDelete = [this](db::Dataset& d) { Q_RomaneioTransbordoAfterDelete(d); };

    pnlBotoesTransbordo = new forms::Panel(this, Tab_Transbordo, "pnlBotoesTransbordo");
    pnlBotoesTransbordo->setAlign(forms::Align::top);
    pnlBotoesTransbordo->setBounds(0, 0, 880, 32);
    // botao holds the address of the form's own pointer, so the loop can store the new button
    // there; clique is the member function its click calls.
    struct Botao {
        forms::SpeedButton** botao;
        const char* nome;
        const char* titulo;
        const char* dica;
        void (TF_Romaneio_Detalhe::*clique)(forms::Component*);
    };
    const Botao botoes[] = {
        {&b_incluitransbordo, "b_incluitransbordo", "Incluir", "Inclui Romaneio Transbordo",
         &TF_Romaneio_Detalhe::b_incluitransbordoClick},
        {&b_alteratransbordo, "b_alteratransbordo", "Alterar", "Altera Romaneio Transbordo",
         &TF_Romaneio_Detalhe::b_alteratransbordoClick},
        {&b_excluitransbordo, "b_excluitransbordo", "Excluir", "Exclui Romaneio Transbordo",
         &TF_Romaneio_Detalhe::b_excluitransbordoClick},
    };
    int x = 4;
    for (const Botao& b : botoes) {
        *b.botao = new forms::SpeedButton(this, pnlBotoesTransbordo, b.nome, b.titulo);
        (*b.botao)->setBounds(x, 4, 90, 24);
        (*b.botao)->setHint(b.dica);
        (*b.botao)->onClick = [this, h = b.clique](forms::Component* s) { (this->*h)(s); };
        // Buttons are 90 wide and placed every 94, so they start at 4, 98 and 192 with a gap of 4
        // between them.
        x += 94;
    }

    Grd_Transbordo = new grid::TableView(this, Tab_Transbordo, "Grd_Transbordo");
    Grd_Transbordo->setAlign(forms::Align::client);
    Grd_Transbordo->setDataSource(&DS_RomaneioTransbordo);
    // Rows are changed through the buttons above, which hand the dataset to the header form, and
    // not by typing in the grid.
    Grd_Transbordo->setReadOnly(true);
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
    };
    // Each campo must be a column of kRomaneioTransbordo, since the grid reads its values from
    // that query by field name.
    const Coluna colunas[] = {
        {"SEQUENCIAL_ROMANEIO", "Romaneio", 65},
        {"SEQUENCIAL_TRANSPORTADORA", "Transportadora", 100},
        {"RAZAO_SOCIAL_TRANSPORTADORA", "Razão Social Transportadora", 200},
        {"CODIGO_VEICULO", "Veículo", 55},
        {"VEICULO_DESCRICAO", "Descrição Veículo", 180},
        {"PLACA_VEICULO", "Placa", 70},
        {"CODIGO_MOTORISTA", "Motorista", 65},
        {"MOTORISTA_NOME", "Nome Motorista", 150},
        {"CODIGO_ENTREGADOR", "Entregador", 70},
        {"ENTREGADOR_NOME", "Nome Entregador", 150},
    };
    for (const Coluna& c : colunas) {
        // The component name joins the grid's name and the field, as in
        // Grd_TransbordoPLACA_VEICULO, so a field can appear just once in the table above.
        grid::GridColumn& coluna = Grd_Transbordo->createColumn(std::string("Grd_Transbordo") + c.campo, c.campo);
        coluna.setCaption(c.titulo);
        coluna.setWidth(c.largura);
    }
    DBCheckBox3->onClick = [this](forms::Component* s) { chk_TransbordoClick(s); };
}

// Marked shows the tab and locks DBEdit8 and b_romaneio_mestre; unmarked does the reverse. So the
// transshipment tab and those two controls are not offered together.
void TF_Romaneio_Detalhe::chk_TransbordoClick(forms::Component*) {
    const bool marcado = DBCheckBox3->checked();
    Tab_Transbordo->setTabVisible(marcado);
    DBEdit8->setEnabled(!marcado);
    b_romaneio_mestre->setEnabled(!marcado);
}

void TF_Romaneio_Detalhe::b_incluitransbordoClick(forms::Component*) {
    // Comes before the insert, because the new row copies its master number and defaults from this
    // load.
    GravaEReedita();
    // A closed dataset is refreshed through AtualizaPedidosCarga before the header form gets it.
    if (!Q_RomaneioTransbordo.active()) AtualizaPedidosCarga();
    F_Romaneio_Detalhe_Transbordo->NovoRegistro(Q_RomaneioTransbordo);
    // Orders and weight are refreshed on return whether or not a row was stored.
    AtualizaPedidosCarga();
    AtualizaPeso();
}

void TF_Romaneio_Detalhe::b_alteratransbordoClick(forms::Component*) {
    TF_Romaneio* l = lista();
    const db::Field* nota = l ? l->Q_Romaneio.findField("SEQUENCIAL_NOTA_SAIDA") : nullptr;
    const db::Field* altera = l ? l->Q_Romaneio.findField("ALTERA_TRANSBORDO") : nullptr;
    // The form is locked just when both fields exist, SEQUENCIAL_NOTA_SAIDA is 1 and
    // ALTERA_TRANSBORDO is 0 or null. With 1 and 0 it is locked; with 1 and 1, or with a null
    // SEQUENCIAL_NOTA_SAIDA, it is open. Without the load list both pointers are null and it is
    // open as well.
    const bool habilita = !nota || numero(*nota) != 1 || !altera || numero(*altera) != 0;
    HabilitaControles(*F_Romaneio_Detalhe_Transbordo, habilita);
    // HabilitaControles is given the whole form, so the exit button is enabled again afterwards;
    // otherwise a locked form could leave the user without it.
    F_Romaneio_Detalhe_Transbordo->B_Sair->setEnabled(true);
    F_Romaneio_Detalhe_Transbordo->AlteraRegistro(Q_RomaneioTransbordo);
    AtualizaPedidosCarga();
    AtualizaPeso();
}

void TF_Romaneio_Detalhe::b_excluitransbordoClick(forms::Component*) {
    if (Q_RomaneioTransbordo.active() && !Q_RomaneioTransbordo.isEmpty()) {
        try {
            // The order matters: deleteRecord runs the BeforeDelete check and marks the row,
            // applyUpdates sends the DELETE, and commitUpdates clears the cache. An Abort from the
            // check skips the other two and is swallowed here, while other errors go on to the
            // caller.
            Q_RomaneioTransbordo.deleteRecord();
            Q_RomaneioTransbordo.applyUpdates();
            Q_RomaneioTransbordo.commitUpdates();
        } catch (const db::Abort&) {}
    } else {
        forms::application().messageBox("Não existe nenhum registro para ser excluído!", kAdvertencia,
                                        forms::mb::iconWarning);
    }
    // Also runs after a refused delete or an empty list, so the tab shows what is stored.
    AtualizaPedidosCarga();
    AtualizaPeso();
}

// Fills a new row from the load on the form, so the user has the carrier, vehicle and crew left to
// enter.
void TF_Romaneio_Detalhe::Q_RomaneioTransbordoAfterInsert(db::Dataset& d) {
    db::Query& mestre = romaneio();
    d.fieldByName("CODIGO_EMPRESA").setValue(empresa());
    // The tab's query asks for this flag and for the master number set below; without either, the
    // stored load would not show up in the tab.
    d.fieldByName("TRANSBORDO_CARGA").setAsInteger(1);
    // A region that is null or 0 on the master is not copied, and the field stays as the insert
    // left it.
    if (numero(mestre.fieldByName("SEQUENCIAL_REGIAO_VENDA")) > 0)
        d.fieldByName("SEQUENCIAL_REGIAO_VENDA").setValue(mestre.fieldByName("SEQUENCIAL_REGIAO_VENDA").value());
    d.fieldByName("SEQUENCIAL_ROMANEIO_MESTRE").setValue(mestre.fieldByName("SEQUENCIAL_ROMANEIO").value());
    // These are copied once, at insert time. The update statement does not contain them, so a
    // later change on the master does not reach this row through this dataset.
    for (const char* c : {"DATA", "DATA_SAIDA", "FRETE", "TIPO_TRANSPORTE", "EXPEDIDO", "LIBERADO"})
        d.fieldByName(c).setValue(mestre.fieldByName(c).value());
    // The number is drawn when the row is inserted, not when it is posted, so AfterPost can rely
    // on it. An insert that is given up leaves a gap in the sequence.
    auto sequencia = consulta("Q_SequenciaRomaneio", "SELECT ORVEX_VEN.SQ_ROMANEIO.NEXTVAL SEQUENCE FROM DUAL ");
    sequencia->open();
    d.fieldByName("SEQUENCIAL_ROMANEIO").setValue(sequencia->fieldByName("SEQUENCE").value());
}

// The checks run from the carrier to the crew and the first failure ends the post through recusa,
// so the user sees one message at a time.
void TF_Romaneio_Detalhe::Q_RomaneioTransbordoBeforePost(db::Dataset& d) {
    const db::Field& transportadora = d.fieldByName("SEQUENCIAL_TRANSPORTADORA");
    if (transportadora.isNull()) recusa("Atenção! É obrigatório informar uma transportadora!");

    // A carrier can take a transshipment just if it has freight terms for the row's company that
    // name a transshipment calculation.
    auto frete = consulta("Q_FreteTransbordo",
                          "SELECT F.ID_CALCULO_TRANSBORDO FROM ORVEX_VEN.TRANSPORTADORA_FRETE_VENDA F "
                          "WHERE F.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA "
                          "AND F.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    frete->paramByName("SEQUENCIAL_TRANSPORTADORA").setAsFloat(transportadora.asFloat());
    frete->paramByName("CODIGO_EMPRESA").setValue(d.fieldByName("CODIGO_EMPRESA").value());
    frete->open();
    // No freight row and a row with a null calculation are refused alike.
    if (frete->isEmpty() || frete->fieldByName("ID_CALCULO_TRANSBORDO").isNull()) recusa(kSemFreteTransbordo);

    // Code 0 skips the active check, as it does for the crew below.
    if (transportadora.asFloat() != 0 &&
        !entidadeAtiva("ORVEX_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA", transportadora.asFloat()))
        recusa(kTransportadoraInativa);

    // Pairs each crew field with its message; both helpers share one text.
    const std::pair<const char*, const char*> equipe[] = {
        {"CODIGO_MOTORISTA", kMotoristaInativo},
        {"CODIGO_ENTREGADOR", kEntregadorInativo},
        {"CODIGO_ENTREGADOR2", kEntregadorInativo},
    };
    for (const auto& [campo, texto] : equipe) {
        const db::Field& codigo = d.fieldByName(campo);
        // Crew members are optional: null and 0 are passed over. With driver 0, first helper 57
        // and no second helper, just 57 is looked up.
        if (codigo.isNull() || codigo.asFloat() == 0) continue;
        if (!entidadeAtiva("ORVEX_RH.FUNCIONARIO", "CODIGO_FUNCIONARIO", codigo.asFloat())) recusa(texto);
    }
}

// While the load has transshipment loads, its checkbox can be changed just if the list's
// ALTERA_TRANSBORDO is above 0; a missing list or field locks it. With none, the checkbox is free
// and there is nothing to alter, so that button is off.
void TF_Romaneio_Detalhe::regraTransbordo() {
    if (Q_RomaneioTransbordo.active() && !Q_RomaneioTransbordo.isEmpty()) {
        TF_Romaneio* l = lista();
        const db::Field* altera = l ? l->Q_Romaneio.findField("ALTERA_TRANSBORDO") : nullptr;
        DBCheckBox3->setEnabled(altera && numero(*altera) > 0);
        b_alteratransbordo->setEnabled(true);
    } else {
        DBCheckBox3->setEnabled(true);
        b_alteratransbordo->setEnabled(false);
    }
}

// Runs after edits as well as inserts. The load's number is added to the list under key 1, through
// the same helper that fills key 55 for the removal of a whole load.
void TF_Romaneio_Detalhe::Q_RomaneioTransbordoAfterPost(db::Dataset& d) {
    regraTransbordo();
    InsereClausulaIn(1, QVariant(d.fieldByName("SEQUENCIAL_ROMANEIO").asFloat()));
}

// Deleting the last transshipment load frees the checkbox again and turns the alter button off.
void TF_Romaneio_Detalhe::Q_RomaneioTransbordoAfterDelete(db::Dataset&) { regraTransbordo(); }
