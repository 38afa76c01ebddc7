// The load record of the load list: the update object of Q_Romaneio, the
// defaults of a new load and the checks before a load is stored or deleted.
#include "dbutil/U_Global_Library.h"
#include "integrations/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "loads/U_Romaneio.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Application.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The columns the update object writes, in its order. The last two of the
// first block are written by the modify statement only.
const std::vector<std::string> kColunas = {"CODIGO_EMPRESA",
                                           "SEQUENCIAL_TRANSPORTADORA",
                                           "DATA",
                                           "OBSERVACOES",
                                           "EXPORTACAO",
                                           "DATA_SAIDA",
                                           "FRETE",
                                           "EMBARCACAO",
                                           "DATA_REMESSA",
                                           "PLACA_VEICULO",
                                           "UF_PLACA",
                                           "PLACA_CARRETA",
                                           "PLACA_CARRETA2",
                                           "NUMERO_LACRE",
                                           "TIPO_TRANSPORTE",
                                           "CODIGO_VEICULO",
                                           "CODIGO_MOTORISTA",
                                           "CODIGO_ENTREGADOR",
                                           "CODIGO_ENTREGADOR2",
                                           "SEQUENCIAL_REGIAO_VENDA",
                                           "LIBERADO",
                                           "SEQUENCIAL_ROMANEIO_MESTRE",
                                           "OBSERVACAO_NOTA_GERAL",
                                           "EXPEDIDO",
                                           "VALOR_FRETE",
                                           "CARREGAMENTO",
                                           "ID_PESAGEM",
                                           "ID_CTE_PEDIDO",
                                           "SELO_FISCAL_NUMERO",
                                           "SELO_FISCAL_DIGITO",
                                           "SELO_FISCAL_SERIE",
                                           "LOCAL_EXPEDICAO",
                                           "ID_ARMAZEM_EXPORTACAO",
                                           "POSSUI_ROMANEIO_TRANSBORDO",
                                           "ID_SETOR_ENTREGA",
                                           "STATUS_MONITORAMENTO",
                                           "DATA_ENVIO_MONITORAMENTO",
                                           "USUARIO_ENVIO_MONITORAMENTO",
                                           "DATA_CANCELAMENTO_MONI",
                                           "USUARIO_CANCELAMENTO_MONI",
                                           "PROTOCOLO_ENVIO_MONI",
                                           "CODIGO_MODALIDADE_FRETE",
                                           "SITUACAO",
                                           "NUMERO_CONTAINER",
                                           "NUMERO_LACRE_AGENCIA",
                                           "HORARIO_SAIDA",
                                           "HORARIO_SAIDA_REMESSA",
                                           "ID_TIPO_OPERACAO_TRANSP"};

// The two container columns are left out of the insert. Their values come from the containers of
// the load's orders, which AplicaContainer reads when a stored load is edited.
bool soNaAlteracao(const std::string& coluna) {
    return coluna == "NUMERO_CONTAINER" || coluna == "NUMERO_LACRE_AGENCIA";
}

// The parameter of a column: a missing release flag is written as 0.
std::string valor(const std::string& coluna) {
    // Both flags go through NVL, so valor("EXPEDIDO") gives NVL(:EXPEDIDO, 0) while valor("DATA")
    // gives :DATA. Insert and update share this function, so the two statements treat a missing
    // flag alike.
    if (coluna == "LIBERADO" || coluna == "EXPEDIDO") return "NVL(:" + coluna + ", 0)";
    return ":" + coluna;
}

// Builds the column list and the value list side by side in one loop, so both keep the same order.
// The key is written by hand at the head of each because kColunas does not contain it.
std::vector<std::string> insercao() {
    std::vector<std::string> linhas{"INSERT /*PRG # 4232*/ INTO ORVEX_VEN.ROMANEIO", "  (SEQUENCIAL_ROMANEIO,"};
    std::vector<std::string> valores{"VALUES", "  (:SEQUENCIAL_ROMANEIO,"};
    // The columns are filtered before the loop so that the test for the last element sees the real
    // end of the list. Filtering inside the loop could leave a trailing comma if a skipped column
    // came last.
    std::vector<std::string> colunas;
    for (const std::string& c : kColunas)
        if (!soNaAlteracao(c)) colunas.push_back(c);
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        // The last column closes the parenthesis in both lists; the others get a comma.
        const char* fim = i + 1 < colunas.size() ? "," : ")";
        linhas.push_back("   " + colunas[i] + fim);
        valores.push_back("   " + valor(colunas[i]) + fim);
    }
    linhas.insert(linhas.end(), valores.begin(), valores.end());
    return linhas;
}

// Writes all of kColunas, including the container columns. The key is absent from the SET list, so
// an update cannot renumber a load, and the row is found by the key it had before the edit.
std::vector<std::string> alteracao() {
    std::vector<std::string> linhas{"UPDATE /*PRG # 4232*/ ORVEX_VEN.ROMANEIO", "   SET"};
    // The comma is dropped after the last column, so a column added at the end of kColunas needs
    // no change here.
    for (std::size_t i = 0; i < kColunas.size(); ++i)
        linhas.push_back("       " + kColunas[i] + " = " + valor(kColunas[i]) + (i + 1 < kColunas.size() ? "," : ""));
    linhas.push_back(" WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO");
    return linhas;
}

// Leaves the query closed: the caller still has to set the parameters named in the text and open
// it.
void prepara(db::Query& query, const std::string& sql) {
    query.setDatabaseName("Data_Base");
    query.sql().setText(sql);
}

// A text of blanks counts as empty, so a plate typed as spaces is treated like no plate.
bool vazio(const db::Field& field) { return field.isNull() || db::trimmed(field.asString()).empty(); }

// Null and 0 become the same here. Where the difference matters, as with the CT-e order or the
// weighing, the callers test isNull first.
double numero(const db::Field& field) { return field.isNull() ? 0.0 : field.asFloat(); }

// Accepts null, since the callers pass a control of the detail form, which may not exist when a
// load is posted.
void foca(forms::Control* controle) {
    if (controle && controle->canFocus()) controle->setFocus();
}

// Shows the refusal and abandons the post silently.
[[noreturn]] void recusa(const std::string& texto, forms::MsgKind tipo, forms::Control* foco = nullptr) {
    forms::messageDlg(texto, tipo, {forms::MsgButton::ok});
    foca(foco);
    throw db::Abort();
}

const char* const kAdvertencia = ".:: Advertência ::.";

}  // namespace

// Gives the update object its three statements and hooks the record events. It has to run before a
// load is inserted, edited or deleted, or the defaults and checks below are not applied. The
// handlers capture this, so they must not fire after the form is gone.
void TF_Romaneio::PreparaRegistro() {
    Upd_Romaneio.insertSql().setLines(insercao());
    Upd_Romaneio.modifySql().setLines(alteracao());
    // Like the update, the delete finds the row by the old key and not by a value changed in the
    // record.
    Upd_Romaneio.deleteSql().setLines(
        {"DELETE /*PRG # 4232*/ FROM ORVEX_VEN.ROMANEIO", " WHERE SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO"});
    Q_Romaneio.setUpdateObject(&Upd_Romaneio);
    Q_Romaneio.afterInsert = [this](db::Dataset& d) { Q_RomaneioAfterInsert(d); };
    Q_Romaneio.beforePost = [this](db::Dataset& d) { Q_RomaneioBeforePost(d); };
    Q_Romaneio.beforeDelete = [this](db::Dataset& d) { Q_RomaneioBeforeDelete(d); };
}

// Fills a new load with the defaults the later checks expect: transport 'PR', dispatch place 'L'
// and no transshipment, so neither the warehouse nor the delivery sector is demanded until the
// user changes these fields.
void TF_Romaneio::Q_RomaneioAfterInsert(db::Dataset& dataSet) {
    const db::Value empresa = combo_empresas->keyValue();
    dataSet.fieldByName("CODIGO_EMPRESA").setValue(empresa);
    dataSet.fieldByName("EXPORTACAO").setAsInteger(0);
    dataSet.fieldByName("TIPO_TRANSPORTE").setAsString("PR");
    dataSet.fieldByName("EXPEDIDO").setAsInteger(0);
    dataSet.fieldByName("LIBERADO").setAsInteger(0);
    dataSet.fieldByName("VALOR_FRETE").setAsFloat(0);
    dataSet.fieldByName("LOCAL_EXPEDICAO").setAsString("L");
    dataSet.fieldByName("POSSUI_ROMANEIO_TRANSBORDO").setAsInteger(0);
    dataSet.fieldByName("SITUACAO").setAsString("A");
    // Both release values are reset so that a release on the load shown before cannot trigger the
    // Sefaz check, which looks for a change from 0 to 1.
    LiberadoNew = 0;
    LiberadoOld = 0;

    db::Query parametros("Q_FretePadrao");
    prepara(
        parametros,
        "SELECT /*PRG # 4232*/ P.FRETE_PADRAO FROM ORVEX_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // The type is stated explicitly so that the parameter is an integer even if the combo has no
    // company selected and yields a null value.
    parametros.paramByName("CODIGO_EMPRESA").setDataType(db::DataType::Integer);
    parametros.paramByName("CODIGO_EMPRESA").setValue(empresa);
    parametros.open();
    // A company without a parameter row gets modality 0, which counts as freight in
    // Q_RomaneioBeforePost and so keeps the carrier checks on; a default of 2 or 9 would skip
    // them.
    dataSet.fieldByName("CODIGO_MODALIDADE_FRETE")
        .setAsInteger(parametros.isEmpty() ? 0 : parametros.fieldByName("FRETE_PADRAO").asInteger());

    // The number is drawn when the insert starts and not when it is posted, because the checks
    // before the post already use it to look for orders and to validate the weighing. An insert
    // that is given up leaves a gap in the numbering.
    db::Query sequencia("Q_SequenciaRomaneio");
    prepara(sequencia, "SELECT ORVEX_VEN.SQ_ROMANEIO.NEXTVAL SEQUENCE FROM DUAL ");
    sequencia.open();
    dataSet.fieldByName("SEQUENCIAL_ROMANEIO").setValue(sequencia.fieldByName("SEQUENCE").value());
}

// True when the carrier exists and no row of EMPRESA has the same CGC, so a carrier that is one of
// the group's own companies answers false. Both numbers pass through SO_NUMERO before they are
// compared. An id without a carrier row also answers false, which covers the 0 that stands for a
// null carrier.
bool TF_Romaneio::TransportadoraEmiteCTe(double sequencialTransportadora) {
    db::Query query("Q_TransportadoraEmiteCTe");
    prepara(query,
            "SELECT /*PRG # 4232*/ 1 FROM ORVEX_VEN.TRANSPORTADORA T\n"
            " WHERE T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA\n"
            "   AND NOT EXISTS (SELECT 1 FROM ORVEX_FIS.EMPRESA E\n"
            "                    WHERE ORVEX.SO_NUMERO(E.CGC) = ORVEX.SO_NUMERO(T.CGC))");
    query.paramByName("SEQUENCIAL_TRANSPORTADORA").setAsFloat(sequencialTransportadora);
    query.open();
    return !query.isEmpty();
}

// Stops a seal number from being stored while orders of the load are still open in dispatch.
void TF_Romaneio::VerificaLacre(db::Dataset& romaneio) {
    db::Field& lacre = romaneio.fieldByName("NUMERO_LACRE");
    // Applies to an insert, and to an edit that fills a seal that was empty. Changing the stored
    // seal 123 to 456 does not repeat the check, and neither does clearing it.
    const bool aplica = romaneio.state() == db::DatasetState::Insert ||
                        (romaneio.state() == db::DatasetState::Edit && db::toText(lacre.oldValue()).empty() &&
                         !lacre.asString().empty());
    if (!aplica) return;
    // Counts across a master load and the loads that point to it: with loads 11 and 12 under
    // master 10, checking load 10 takes in the orders of all three, because a load without a
    // master stands for itself through NVL.
    db::Query pedidos("Q_PedidosNaoExpedidos");
    prepara(pedidos,
            "SELECT /*PRG # 4232*/ COUNT(1) QTD_PEDIDOS\n"
            "  FROM ORVEX_VEN.PEDIDO P, ORVEX_VEN.ROMANEIO R\n"
            " WHERE NVL(R.SEQUENCIAL_ROMANEIO_MESTRE, R.SEQUENCIAL_ROMANEIO) = :SEQUENCIAL_ROMANEIO\n"
            "   AND P.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\n"
            "   AND P.EXPEDIDO = 0");
    pedidos.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(numero(romaneio.fieldByName("SEQUENCIAL_ROMANEIO")));
    pedidos.open();
    if (pedidos.fieldByName("QTD_PEDIDOS").asInteger() <= 0) return;
    forms::application().messageBox(
        "Não é permitido gravar o número do lacre no romaneio, pois existem pedidos que não foram encerrados na "
        "Expedição. Por favor, verifique!",
        kAdvertencia, forms::mb::iconWarning);
    // The seal is emptied before aborting, so the refused number does not stay in the record and
    // the user can post again without it.
    lacre.clear();
    foca(F_Romaneio_Detalhe ? F_Romaneio_Detalhe->DBEdit9 : nullptr);
    throw db::Abort();
}

// Decides first whether a CT-e order is required and then validates the one given. The second part
// also runs for a carrier that does not require one, as soon as the field is filled.
void TF_Romaneio::VerificaPedidoCTe(db::Dataset& romaneio) {
    forms::Control* edit = F_Romaneio_Detalhe ? F_Romaneio_Detalhe->edtPedidoCTe : nullptr;
    db::Field& pedidoCte = romaneio.fieldByName("ID_CTE_PEDIDO");
    const double transportadora = numero(romaneio.fieldByName("SEQUENCIAL_TRANSPORTADORA"));
    // The order is demanded only while its edit is visible on the detail form, so a user is not
    // asked for a field that cannot be filled in. Without that form the requirement is skipped.
    if (TransportadoraEmiteCTe(transportadora) && edit && edit->visible() && pedidoCte.isNull())
        recusa(
            "Atenção! A Transportadora informada está parametrizada para gerar Conhecimento de Transporte.\n"
            "É necessário informar o Pedido CT-e. ",
            forms::MsgKind::information, edit);
    if (pedidoCte.isNull()) return;

    // The join goes from the order's issuer to a carrier with the same entity. An order whose
    // issuer is not registered as a carrier therefore returns no row and is reported as not
    // registered.
    db::Query query("Q_PedidoCTe");
    prepara(query,
            "SELECT /*PRG # 4232*/ CP.SITUACAO, T.SEQUENCIAL_TRANSPORTADORA,\n"
            "       ORVEX_FIS.PKG_CTE_PEDIDO.SALDO_PEDIDO_CTE(CP.ID_CTE_PEDIDO) SALDO\n"
            "  FROM ORVEX_FIS.CTE_PEDIDO CP, ORVEX_VEN.TRANSPORTADORA T\n"
            " WHERE CP.ID_EMITENTE = T.ID_ENTIDADE\n"
            "   AND CP.ID_CTE_PEDIDO = :ID_CTE_PEDIDO");
    query.paramByName("ID_CTE_PEDIDO").setAsFloat(pedidoCte.asFloat());
    query.open();
    if (query.isEmpty()) recusa("Atenção! Pedido CT-e não cadastrado.", forms::MsgKind::information, edit);
    // A null carrier on the load was turned into 0 above, so a CT-e order given without a carrier
    // ends here, as a different issuer.
    if (numero(query.fieldByName("SEQUENCIAL_TRANSPORTADORA")) != transportadora)
        recusa("Atenção! O emitente do Pedido CT-e é diferente da transportadora informada.",
               forms::MsgKind::confirmation, edit);
    const std::string situacao = query.fieldByName("SITUACAO").asString();
    if (situacao == "F")
        recusa("Atenção! O Pedido CT-e informado já está Fechado.", forms::MsgKind::confirmation, edit);
    if (situacao == "C") recusa("Atenção! O Pedido CT-e informado foi Cancelado.", forms::MsgKind::confirmation, edit);
    // A null balance counts as 0 and is refused. The situation is tested earlier, so a closed or
    // cancelled order gets its own message and not the one about the balance.
    if (numero(query.fieldByName("SALDO")) <= 0)
        recusa("Atenção! O Saldo do Pedido CT-e deve ser maior que zero.", forms::MsgKind::information, edit);
}

// Runs the Sefaz consultation of the load's customers at the moment a load is released, and stops
// the post if it finds a blocked customer.
void TF_Romaneio::VerificaClientesSefaz(db::Dataset& romaneio) {
    db::Field* pedidos = romaneio.findField("CONSULTA_SEFAZ");
    // Needs the release to go from 0 to 1 and CONSULTA_SEFAZ to be above 0. A load that was
    // already released is not consulted again, and a record without that column skips the check,
    // which is why findField is used and tested for null.
    if (!(LiberadoOld == 0 && LiberadoNew == 1 && pedidos && numero(*pedidos) > 0)) return;
    auto* consulta = forms::Form::create<TF_ExpedicaoNovoConsultaClienteSefaz>(this);
    // The form is destroyed on every way out, including the refusals below, which leave by
    // exception.
    const auto libera = core::onScopeExit([consulta] { forms::Component::destroy(consulta); });
    // Must be set before showModal, since the dialog is told here which load to consult.
    consulta->romaneioConsulta = numero(romaneio.fieldByName("SEQUENCIAL_ROMANEIO"));
    consulta->showModal();
    // A blocked customer is final and is tested first; orders that could not be consulted leave
    // the decision to the user. The caption of the release checkbox completes the sentence, so the
    // message follows the wording on screen.
    if (consulta->bloqueado) {
        const std::string liberacao = F_Romaneio_Detalhe ? F_Romaneio_Detalhe->DBCheckBox2->caption() : "";
        recusa("OPERAÇÃO NÃO PERMITIDA! Não é possível " + liberacao +
                   ". O Romaneio possui Cliente(s) Bloqueado(s). \n" + consulta->sMsg,
               forms::MsgKind::error);
    }
    // Answering yes is not enough: validarPedidosSemConsulta must also return true, otherwise the
    // post is abandoned.
    if (consulta->qtdeNaoConsultado > 0) {
        if (forms::messageDlg("Existem pedidos que não puderam ser consultados na Sefaz. Deseja Liberar o Romaneio "
                              "para Expedição?",
                              forms::MsgKind::confirmation,
                              {forms::MsgButton::yes, forms::MsgButton::no}) != forms::mrYes)
            throw db::Abort();
        if (!consulta->validarPedidosSemConsulta()) throw db::Abort();
    }
}

// Runs the same test for the carrier, the driver and both deliverers, driven by a table: the code
// on the load leads to an entity, and that entity must be active. The first inactive one ends the
// check.
void TF_Romaneio::VerificaEntidades(db::Dataset& romaneio) {
    // codigo and nome are fields of the load, while tabela, campo and chave tell RetornaCampo
    // where to find the entity that belongs to the code. A further person can be checked by adding
    // a row to the table.
    struct Entidade {
        const char* codigo;
        const char* nome;
        const char* tabela;
        const char* campo;
        const char* chave;
        const char* mensagem;
    };
    static const Entidade entidades[] = {
        {"SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL_TRANSPORTADORA", "Orvex_ven.transportadora", "id_entidade",
         "sequencial_transportadora",
         "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! "},
        {"CODIGO_MOTORISTA", "MOTORISTA_NOME", "ORVEX_RH.FUNCIONARIO", "ID_ENTIDADE", "CODIGO_FUNCIONARIO",
         "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"CODIGO_ENTREGADOR", "ENTREGADOR_NOME", "ORVEX_RH.FUNCIONARIO", "ID_ENTIDADE", "CODIGO_FUNCIONARIO",
         "Atenção! Esse Entregador 1 encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"CODIGO_ENTREGADOR2", "ENTREGADOR_NOME2", "ORVEX_RH.FUNCIONARIO", "ID_ENTIDADE", "CODIGO_FUNCIONARIO",
         "Atenção! Esse Entregador 2 encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
    };
    for (const Entidade& e : entidades) {
        db::Field& codigo = romaneio.fieldByName(e.codigo);
        // A code that is null or 0, or whose name is blank on the record, is passed over, so an
        // unfilled role does not count as inactive.
        if (codigo.isNull() || codigo.asFloat() == 0 || vazio(romaneio.fieldByName(e.nome))) continue;
        // When no entity is found the id becomes 0. Any answer other than 1 from EntidadeAtiva
        // refuses the load.
        const db::Value entidade = RetornaCampo(e.tabela, e.campo, e.chave, "", codigo.value());
        if (EntidadeAtiva(db::isNull(entidade) ? 0.0 : db::toFloat(entidade, e.campo)) != 1)
            recusa(e.mensagem, forms::MsgKind::error);
    }
}

// Checks the vehicle and the weighing against their tables, each only if filled in. Unlike the
// entity check, it applies to every freight modality.
void TF_Romaneio::VerificaVeiculoEPesagem(db::Dataset& romaneio) {
    db::Field& veiculo = romaneio.fieldByName("CODIGO_VEICULO");
    if (!veiculo.isNull()) {
        db::Query query("Q_Veiculo");
        prepara(query,
                "SELECT /*PRG# 8242*/ substr(orvex_fro.descricao_equipamento(e.codigo_equipamento),1,30) Descricao,\n"
                "       e.numero_placa, e.ativo_inativo\n"
                "  from orvex_fro.equipamento e\n"
                " where e.codigo_equipamento = :codigo_equipamento");
        query.paramByName("codigo_equipamento").setAsFloat(veiculo.asFloat());
        query.open();
        if (query.isEmpty()) recusa("Atenção! Veículo não localizado. Verifique!", forms::MsgKind::warning);
        // Anything but 'A' is refused, so a vehicle with an empty status counts as inactive.
        if (query.fieldByName("ativo_inativo").asString() != "A")
            recusa("Atenção! Veículo encontra-se Inativo no sistema. Verifique!", forms::MsgKind::warning);
    }
    db::Field& pesagem = romaneio.fieldByName("ID_PESAGEM");
    if (!pesagem.isNull()) {
        db::Query query("Q_Pesagem");
        // A null cancelado counts as not cancelled. A missing and a cancelled weighing both return
        // no row, hence the shared message.
        prepara(query,
                "SELECT 1 from orvex_pec.pesagem p where p.id_pesagem  = :ID_PESAGEM and nvl(p.cancelado,0)  = 0 ");
        query.paramByName("ID_PESAGEM").setAsFloat(pesagem.asFloat());
        query.open();
        if (query.isEmpty())
            recusa("Atenção! Pesagem Informada não encontrada, ou cancelada no Sistema!", forms::MsgKind::warning);
    }
}

// Copies container and seal numbers from the containers of the load's orders into the record being
// posted. The join to PARAMETRO_EXPORTACAO limits this to orders of companies that have a row
// there. With several containers the lowest ID_CONTAINER wins, since one row is read.
void TF_Romaneio::AplicaContainer(db::Dataset& romaneio) {
    db::Query query("Q_ContainerRomaneio");
    prepara(query,
            "SELECT /*PRG # 4232*/ C.NUMERO_CONTAINER, C.LACRE NUMERO_LACRE_AGENCIA, C.LACRE_SIF NUMERO_LACRE\n"
            "  FROM ORVEX_VEN.PARAMETRO_EXPORTACAO X, ORVEX_VEN.CONTAINER C, ORVEX_VEN.PEDIDO P\n"
            " WHERE X.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
            "   AND C.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
            "   AND P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n"
            " ORDER BY C.ID_CONTAINER");
    query.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(numero(romaneio.fieldByName("SEQUENCIAL_ROMANEIO")));
    query.open();
    // Without a container the two container fields are emptied, so a load whose container was
    // removed does not keep old numbers. NUMERO_LACRE is left alone because it can also be typed
    // by hand.
    if (query.isEmpty()) {
        romaneio.fieldByName("NUMERO_CONTAINER").clear();
        romaneio.fieldByName("NUMERO_LACRE_AGENCIA").clear();
        return;
    }
    // Here the seal is included: the container's LACRE_SIF replaces whatever NUMERO_LACRE held.
    for (const char* campo : {"NUMERO_CONTAINER", "NUMERO_LACRE_AGENCIA", "NUMERO_LACRE"})
        romaneio.fieldByName(campo).setValue(query.fieldByName(campo).value());
}

// Runs the checks in a fixed order and ends at the first failure, since each refusal throws and so
// prevents the post. The steps that change the record without asking come near the end, after most
// checks have passed.
void TF_Romaneio::Q_RomaneioBeforePost(db::Dataset& dataSet) {
    const bool inserindo = dataSet.state() == db::DatasetState::Insert;
    const bool editando = dataSet.state() == db::DatasetState::Edit;
    const double modalidade = numero(dataSet.fieldByName("CODIGO_MODALIDADE_FRETE"));
    // Modalities 2 and 9 skip the carrier, warehouse, sector, plate and entity checks. A null
    // modality becomes 0 and therefore gets the full set.
    const bool frete = modalidade != 2 && modalidade != 9;

    VerificaLacre(dataSet);  // 1
    if (frete) {
        VerificaPedidoCTe(dataSet);  // 2 and 3
        if (dataSet.fieldByName("LOCAL_EXPEDICAO").asString() == "A" &&
            dataSet.fieldByName("ID_ARMAZEM_EXPORTACAO").isNull())
            recusa("Atenção: Para Local de Expedição Armazem, é necessário informar o Armazem! Por favor, verifique!",
                   forms::MsgKind::error);
        if (numero(dataSet.fieldByName("POSSUI_ROMANEIO_TRANSBORDO")) == 1 &&
            dataSet.fieldByName("ID_SETOR_ENTREGA").isNull())
            recusa(
                "Atenção: Para Romaneio que possui Transbordo de Carga é necessário informar o Setor de Entrega! Por "
                "favor, verifique!",
                forms::MsgKind::error);
        if (!vazio(dataSet.fieldByName("PLACA_VEICULO")) && vazio(dataSet.fieldByName("UF_PLACA")))
            recusa("Atenção: Para Romaneio que possui Placa Veículo é necessário informar a UF! Por favor, verifique!",
                   forms::MsgKind::error);
    }
    // Stands outside the freight block, so releasing a load consults its customers whatever the
    // modality.
    VerificaClientesSefaz(dataSet);  // 7

    // 8: a weighing typed into a new load, or changed in a stored one. A
    // weighing taken off the load leaves nothing to validate.
    db::Field& pesagem = dataSet.fieldByName("ID_PESAGEM");
    // A new load is checked if its modality is one with freight; a stored load is checked when the
    // weighing differs from the old value, whatever the modality. Changing 15 to 16 validates 16,
    // while saving again with 15 does not.
    if (!pesagem.isNull() &&
        ((inserindo && frete) || (editando && db::toText(pesagem.oldValue()) != db::toText(pesagem.value())))) {
        // ValidaPesagem returns the problems as text, and an empty text lets the post go on.
        const std::string problemas =
            ValidaPesagem(pesagem.asFloat(), numero(dataSet.fieldByName("SEQUENCIAL_ROMANEIO")));
        if (!problemas.empty()) recusa(problemas, forms::MsgKind::warning);
    }

    if (frete) VerificaEntidades(dataSet);  // 9 to 12
    VerificaVeiculoEPesagem(dataSet);  // 13 and 14

    // When the detail form exists its carrier text must be filled too, so a carrier id with a
    // blank text on screen is refused as well.
    if (frete && (dataSet.fieldByName("SEQUENCIAL_TRANSPORTADORA").isNull() ||
                  (F_Romaneio_Detalhe && db::trimmed(F_Romaneio_Detalhe->DBEdit2->text()).empty())))
        recusa("Atenção! Transportadora não informada, verifique!", forms::MsgKind::warning);
    if (dataSet.fieldByName("DATA").isNull())
        recusa("Atenção! Data não informada, verifique!", forms::MsgKind::warning);

    // A departure time of "0" stands for no time and is stored as null.
    for (const char* horario : {"HORARIO_SAIDA", "HORARIO_SAIDA_REMESSA"}) {
        db::Field& campo = dataSet.fieldByName(horario);
        if (db::trimmed(campo.asString()) == "0") campo.clear();
    }

    // Limited to edits because the insert statement leaves out the container columns, so filling
    // them for a new load would have no effect.
    if (editando) {
        AplicaContainer(dataSet);
        db::Field& data = dataSet.fieldByName("DATA");
        const std::string anterior = db::toText(data.oldValue());
        const std::string atual = db::toText(data.value());
        // The dates are compared as text, in the same form the question shows them. An answer of
        // No abandons the post, but the new date stays in the record being edited.
        if (anterior != atual &&
            forms::messageDlg(
                "A Data do Romaneio Foi Alterada de: " + anterior + " para " + atual + " deseja Continuar?",
                forms::MsgKind::information, {forms::MsgButton::yes, forms::MsgButton::no}) == forms::mrNo)
            throw db::Abort();
    }

    // The company's setting is looked up in the open company list by the load's own company; if
    // that list is closed an empty value is used in its place.
    const db::Value multiCte = Q_Empresa.active()
                                   ? Q_Empresa.lookup("CODIGO_EMPRESA", {dataSet.fieldByName("CODIGO_EMPRESA").value()},
                                                      "ATIVAR_INTEGRACAO_MULTI_CTE")
                                   : db::Value{};
    db::Field& tipoOperacao = dataSet.fieldByName("ID_TIPO_OPERACAO_TRANSP");
    // Without the integration the operation type is cleared, even if one was chosen. With it, a
    // null or 0 type is refused.
    if (db::isNull(multiCte) || db::toFloat(multiCte, "ATIVAR_INTEGRACAO_MULTI_CTE") != 1) {
        tipoOperacao.clear();
    } else if (numero(tipoOperacao) == 0) {
        recusa("Operação não permitida! É obrigatório informar o Tipo Operação. Por favor verifique.",
               forms::MsgKind::information);
    }
}

// Refuses to delete a load that orders or health certificates still refer to; the user has to
// remove them first.
void TF_Romaneio::Q_RomaneioBeforeDelete(db::Dataset& dataSet) {
    db::Query query("Q_VinculosRomaneio");
    // Two scalar counts selected from DUAL give one row with both numbers in a single trip. The
    // parameter appears twice in the text but is set once by name.
    prepara(query,
            "SELECT /*PRG # 4232*/\n"
            "       (SELECT COUNT(1) FROM ORVEX_VEN.PEDIDO P\n"
            "         WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO) QTD_PEDIDOS,\n"
            "       (SELECT COUNT(1) FROM ORVEX_VEN.ROMANEIO_CERTIFICADO RC\n"
            "         WHERE RC.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO) QTD_CERTIFICADOS\n"
            "  FROM DUAL");
    query.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(numero(dataSet.fieldByName("SEQUENCIAL_ROMANEIO")));
    query.open();
    if (query.isEmpty()) return;
    const std::int64_t pedidos = query.fieldByName("QTD_PEDIDOS").asInteger();
    const std::int64_t certificados = query.fieldByName("QTD_CERTIFICADOS").asInteger();
    // Orders are reported before certificates. A load with 2 orders and 1 certificate is refused
    // for the orders first, and for the certificate on the next try.
    if (pedidos > 0) {
        forms::application().messageBox("Este romaneio possui " + std::to_string(pedidos) +
                                            " pedidos relacionados em sua carga!\nRemova esses pedidos da carga "
                                            "para excluir o romaneio.",
                                        kAdvertencia, forms::mb::iconWarning);
        throw db::Abort();
    }
    if (certificados > 0) {
        forms::application().messageBox("Este romaneio possui " + std::to_string(certificados) +
                                            " certificados sanitários relacionados!\nRemova esses certificados "
                                            "sanitários para excluir o romaneio.",
                                        kAdvertencia, forms::mb::iconWarning);
        throw db::Abort();
    }
}
