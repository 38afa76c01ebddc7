// The load form's transshipment loads: their defaults and checks, the tab's
// buttons, the transshipment header's exits and totals, and the dialog's
// invoice mode, over the demo loads 61000 (a master with transshipment load
// 61001) and 61002 (authorised invoices, transshipment load 61003).
#include "LoadFormFixture.h"
#include "loads/U_Romaneio_Detalhe_Pedido_Romaneio.h"
#include "loads/U_Romaneio_Detalhe_Pedido_Transbordo.h"
#include "loads/U_Romaneio_Detalhe_Transbordo.h"
#include "platform/forms/testing/LayoutCheck.h"

namespace loads::test {
namespace {

using Transbordo = LoadForm;

// Null becomes -1, which none of the expected keys equals, so a missing value shows up as a failed
// comparison.
std::int64_t inteiro(const db::Field& f) { return f.isNull() ? -1 : f.asInteger(); }

// The header on the transshipment row `numero` of the open load form, with `inside` run while it shows.
void alteraTransbordo(forms::testing::ScriptedUi& ui, TF_Romaneio_Detalhe& d, int numero,
                      const std::function<void(TF_Romaneio_Detalhe_Transbordo&)>& inside) {
    // The edit button works on the row under the cursor, so the row is located first. A failed
    // ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(d.Q_RomaneioTransbordo.locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(numero))}));
    // Registered before the click, because the dialog is modal: the handler runs inside click(),
    // which returns once the dialog has closed. That is also why capturing `inside` by reference
    // works.
    ui.onModal("F_Romaneio_Detalhe_Transbordo", [&](forms::Form& f) {
        auto& h = dynamic_cast<TF_Romaneio_Detalhe_Transbordo&>(f);
        inside(h);
        // Field changes that `inside` left unposted are dropped here, so the row keeps its stored
        // values unless the callback posted them itself.
        if (h.MainTable->editing()) h.MainTable->cancel();
        f.setModalResult(forms::mrCancel);
    });
    d.b_alteratransbordo->click();
}

TEST_F(Transbordo, NewLoadTakesTheMastersDefaultsAndJoinsTheCargo) {
    open(61000, [&](TF_Romaneio_Detalhe& d) {
        EXPECT_TRUE(d.Tab_Transbordo->tabVisible());
        EXPECT_EQ(d.Q_RomaneioTransbordo.recordCount(), 1);
        // Carries the new load's key out of the modal handler for the database checks after the
        // click.
        std::string novo;
        ui.onModal("F_Romaneio_Detalhe_Transbordo", [&](forms::Form& f) {
            auto& h = dynamic_cast<TF_Romaneio_Detalhe_Transbordo&>(f);
            db::Query& t = *h.MainTable;
            // Compares addresses: the dialog is expected to edit through the load form's own
            // query, not through a second one on the same table.
            EXPECT_EQ(&t, &d.Q_RomaneioTransbordo);
            EXPECT_EQ(inteiro(t.fieldByName("CODIGO_EMPRESA")), 1);
            EXPECT_EQ(inteiro(t.fieldByName("TRANSBORDO_CARGA")), 1);
            EXPECT_EQ(inteiro(t.fieldByName("SEQUENCIAL_REGIAO_VENDA")), 10);
            EXPECT_EQ(inteiro(t.fieldByName("SEQUENCIAL_ROMANEIO_MESTRE")), 61000);
            // Compared with the master's current row instead of literals, so these defaults follow
            // the demo data. The column name is streamed to tell which one differed.
            for (const char* c : {"DATA", "DATA_SAIDA", "FRETE", "TIPO_TRANSPORTE", "EXPEDIDO", "LIBERADO"})
                EXPECT_EQ(db::toText(t.fieldByName(c).value()), db::toText(q().fieldByName(c).value())) << c;
            // The key must be there before the row is posted. A failed ASSERT here leaves only the
            // handler; novo then stays empty and the ASSERT after the click ends the test body.
            ASSERT_FALSE(t.fieldByName("SEQUENCIAL_ROMANEIO").isNull());
            novo = t.fieldByName("SEQUENCIAL_ROMANEIO").asString();
            // A carrier is compulsory, and 10 is one that passes the checks before post, as the
            // "active crew" case further down shows.
            typeAndLeave(h.DBEditTransportadora, "10");
            h.B_Grava->click();
            f.setModalResult(forms::mrOk);
        });
        d.b_incluitransbordo->click();
        ASSERT_FALSE(novo.empty());
        // Read back from the database, so it proves what was stored rather than what the form
        // displays: master 61000, transshipment flag 1, carrier 10.
        EXPECT_EQ(
            text("SELECT SEQUENCIAL_ROMANEIO_MESTRE || '/' || TRANSBORDO_CARGA || '/' || SEQUENCIAL_TRANSPORTADORA "
                 "FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = " +
                 novo),
            "61000/1/10");
        // A count of exactly 1 rules out both a new load that was not entered under key 1 and one
        // entered twice.
        EXPECT_EQ(text("SELECT COUNT(*) FROM ORVEX.CLAUSULA_IN WHERE CHAVE = 1 AND NUMERO = " + novo), "1");
        EXPECT_EQ(d.Q_RomaneioTransbordo.recordCount(), 2);
        EXPECT_FALSE(d.DBCheckBox3->enabled()) << "ALTERA_TRANSBORDO 0 with transshipment loads";
        EXPECT_TRUE(d.b_alteratransbordo->enabled());
        EXPECT_TRUE(d.Q_Pedido.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(61012))}))
            << "the transshipment load's orders are in the cargo grid";
    });
}

TEST_F(Transbordo, MasterWithoutRegionGivesNone) {
    open(61002, [&](TF_Romaneio_Detalhe& d) {
        // insert() alone fills the defaults, so nothing has to be posted. Load 61000 hands down
        // region 10; here the region must stay null while the master's number is still filled in.
        d.Q_RomaneioTransbordo.insert();
        EXPECT_TRUE(d.Q_RomaneioTransbordo.fieldByName("SEQUENCIAL_REGIAO_VENDA").isNull());
        EXPECT_EQ(inteiro(d.Q_RomaneioTransbordo.fieldByName("SEQUENCIAL_ROMANEIO_MESTRE")), 61002);
        // Drops the row before it reaches the checks made on posting, where the missing carrier
        // would be refused.
        d.Q_RomaneioTransbordo.cancel();
    });
}

// The checks run in their order: the first fault found is the one reported.
TEST_F(Transbordo, ChecksBeforePostInOrder) {
    // Carrier 61090 belongs to the inactive entity 105, carrier 61091 and employee 61095 to no entity.
    exec(
        "INSERT INTO ORVEX_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, RAZAO_SOCIAL) "
        "VALUES (61090, 105, 'TRANSPORTES INATIVOS LTDA')");
    exec(
        "INSERT INTO ORVEX_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE, RAZAO_SOCIAL) "
        "VALUES (61091, NULL, 'TRANSPORTES SEM CADASTRO LTDA')");
    exec("INSERT INTO ORVEX_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME) VALUES (61095, 'SEM CADASTRO')");
    // Both new carriers get a freight method, so they pass that check and the one on the entity is
    // what refuses them. Without these rows they would be reported with semMetodo.
    for (int t : {61090, 61091})
        exec(
            "INSERT INTO ORVEX_VEN.TRANSPORTADORA_FRETE_VENDA (SEQUENCIAL_TRANSPORTADORA, CODIGO_EMPRESA, "
            "ID_CALCULO_TRANSBORDO) VALUES (" +
            std::to_string(t) + ", 1, 1)");
    const std::string semTransportadora = "Atenção! É obrigatório informar uma transportadora!";
    const std::string semMetodo =
        "Atenção! É necessário configurar o Método de Cálculo Frete Transbordo para esta Transportadora! Verifique "
        "cadastro de Transportadora, aba Frete Venda!";
    const std::string transportadoraInativa =
        "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ";
    const std::string motoristaInativo =
        "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
    const std::string entregadorInativo =
        "Atenção! Esse Entregador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ";
    // One attempt to post a new transshipment load: the fields set on top of the defaults, and the
    // message expected.
    struct Caso {
        const char* what;
        std::vector<std::pair<const char*, int>> campos;  // 0: null
        std::string mensagem;  // empty: stored
    };
    // The order shows in the cases with two faults. Carrier null with inactive driver 71 must
    // report the carrier, and carrier 50 with the same driver must report the method; the driver's
    // message comes up only once the carrier is in order, as with carrier 10. A missing entity is
    // reported with the same text as an inactive one.
    const Caso casos[] = {
        {"no carrier, inactive driver",
         {{"SEQUENCIAL_TRANSPORTADORA", 0}, {"CODIGO_MOTORISTA", 71}},
         semTransportadora},
        {"method null, inactive driver", {{"SEQUENCIAL_TRANSPORTADORA", 50}, {"CODIGO_MOTORISTA", 71}}, semMetodo},
        {"no freight row", {{"SEQUENCIAL_TRANSPORTADORA", 12}}, semMetodo},
        {"inactive carrier", {{"SEQUENCIAL_TRANSPORTADORA", 61090}}, transportadoraInativa},
        {"carrier without entity", {{"SEQUENCIAL_TRANSPORTADORA", 61091}}, transportadoraInativa},
        {"inactive driver", {{"SEQUENCIAL_TRANSPORTADORA", 10}, {"CODIGO_MOTORISTA", 71}}, motoristaInativo},
        {"driver without entity", {{"SEQUENCIAL_TRANSPORTADORA", 10}, {"CODIGO_MOTORISTA", 61095}}, motoristaInativo},
        {"inactive first deliverer", {{"SEQUENCIAL_TRANSPORTADORA", 10}, {"CODIGO_ENTREGADOR", 71}}, entregadorInativo},
        {"inactive second deliverer",
         {{"SEQUENCIAL_TRANSPORTADORA", 10}, {"CODIGO_MOTORISTA", 70}, {"CODIGO_ENTREGADOR2", 71}},
         entregadorInativo},
        {"active crew", {{"SEQUENCIAL_TRANSPORTADORA", 10}, {"CODIGO_MOTORISTA", 70}, {"CODIGO_ENTREGADOR", 70}}, ""},
    };
    open(61000, [&](TF_Romaneio_Detalhe& d) {
        // The master's own crew does not matter.
        f("CODIGO_ENTREGADOR").setAsInteger(71);
        db::Query& t = d.Q_RomaneioTransbordo;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.what);
            // Messages accumulate over the cases, so each case is judged by the growth: none when
            // the row is stored, exactly one when it is refused.
            const std::size_t antes = ui.messages().size();
            t.insert();
            for (const auto& [campo, valor] : c.campos) {
                if (valor == 0) t.fieldByName(campo).clear();
                else t.fieldByName(campo).setAsInteger(valor);
            }
            if (c.mensagem.empty()) {
                // The accepted case stands last in the table; its row is posted and not cancelled
                // like the others.
                EXPECT_NO_THROW(t.post());
                EXPECT_EQ(ui.messages().size(), antes);
            } else {
                // Queued before post(), because the message box opens inside it and needs an
                // answer there.
                ui.answer(forms::mrOk);
                // The refusal shows its message and then leaves post() by db::Abort, so the row is
                // still being inserted. The cancel() at the end of this branch clears it for the
                // next case's insert().
                EXPECT_THROW(t.post(), db::Abort);
                ASSERT_EQ(ui.messages().size(), antes + 1);
                EXPECT_EQ(ui.lastMessage().text, c.mensagem);
                EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
                t.cancel();
            }
        }
    });
}

TEST_F(Transbordo, DeletingFollowsTheLoadRecordsRefusalsAndTheCheckBoxRule) {
    open(61000, [&](TF_Romaneio_Detalhe& d) {
        EXPECT_FALSE(d.DBCheckBox3->enabled()) << "transshipment loads and ALTERA_TRANSBORDO 0";
        EXPECT_TRUE(d.b_alteratransbordo->enabled());
        // Load 61001 still carries order 61012.
        ui.answer(forms::mrOk);
        // This click is expected to be refused; the answer queued just before is for the message
        // it raises.
        d.b_excluitransbordo->click();
        EXPECT_EQ(ui.lastMessage().text,
                  "Este romaneio possui 1 pedidos relacionados em sua carga!\nRemova esses pedidos da carga para "
                  "excluir o romaneio.");
        // The refusal must leave the load in the table, not merely show the message.
        EXPECT_EQ(text("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 61001"), "1");

        // Moves the order to the master by plain SQL, behind the form's back; the refresh that
        // follows lets the form see that load 61001 no longer carries it.
        exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 61000 WHERE SEQUENCIAL_PEDIDO = 61012");
        d.AtualizaPedidosCarga();
        d.b_excluitransbordo->click();
        EXPECT_EQ(text("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 61001"), "0");
        EXPECT_TRUE(d.Q_RomaneioTransbordo.isEmpty());
        // With the last transshipment load gone the rule turns round: the check box is free again
        // and there is no row left for the edit button.
        EXPECT_TRUE(d.DBCheckBox3->enabled());
        EXPECT_FALSE(d.b_alteratransbordo->enabled());

        ui.answer(forms::mrOk);
        // The list is empty now, so the same button must answer with a warning instead of
        // attempting a deletion.
        d.b_excluitransbordo->click();
        EXPECT_EQ(ui.lastMessage().text, "Não existe nenhum registro para ser excluído!");
        EXPECT_EQ(ui.lastMessage().caption, ".:: Advertência ::.");
        // The order moved to the master beforehand must outlive the load it came from.
        EXPECT_TRUE(d.Q_Pedido.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(61012))}));

        // The box is set from code and its click handler called directly, so the test does not
        // depend on setChecked() raising the event. Unticking hides the tab and enables DBEdit8.
        d.DBCheckBox3->setChecked(false);
        d.chk_TransbordoClick(d.DBCheckBox3);
        EXPECT_FALSE(d.Tab_Transbordo->tabVisible());
        EXPECT_TRUE(d.DBEdit8->enabled());
    });
}

TEST_F(Transbordo, HeaderVehicleFillsTheCrewOnlyWhenNoneIsTyped) {
    open(61000, [&](TF_Romaneio_Detalhe& d) {
        alteraTransbordo(ui, d, 61001, [&](TF_Romaneio_Detalhe_Transbordo& h) {
            db::Query& t = *h.MainTable;
            // The stored row may already have a crew and a plate, and the vehicle's exit respects
            // what is there, so the fields are emptied first to let it fill them.
            for (const char* c : {"CODIGO_MOTORISTA", "CODIGO_ENTREGADOR", "MOTORISTA_NOME", "ENTREGADOR_NOME",
                                  "PLACA_VEICULO", "UF_PLACA"})
                t.fieldByName(c).clear();
            typeAndLeave(h.DBEditVeiculo, "50");
            // The description is followed by " - " and the plate, cut to 30 characters: the text
            // and separator take 29, so only the Q of QWE4R56 remains. The count is in characters,
            // not bytes, since "Ã" takes two bytes in UTF-8.
            EXPECT_EQ(t.fieldByName("VEICULO_DESCRICAO").asString(), "CAMINHÃO TRUCK REFRIGERADO - Q")
                << "30 characters";
            EXPECT_EQ(inteiro(t.fieldByName("CODIGO_MOTORISTA")), 70);
            EXPECT_EQ(t.fieldByName("MOTORISTA_NOME").asString(), "MARCOS ANTUNES");
            EXPECT_EQ(inteiro(t.fieldByName("CODIGO_ENTREGADOR")), 70);
            EXPECT_EQ(t.fieldByName("ENTREGADOR_NOME").asString(), "MARCOS ANTUNES");
            EXPECT_EQ(t.fieldByName("PLACA_VEICULO").asString(), "QWE4R56");
            EXPECT_EQ(t.fieldByName("UF_PLACA").asString(), "PR");

            // With the driver typed only the description changes.
            t.fieldByName("CODIGO_ENTREGADOR").clear();
            // A plate that belongs to neither vehicle used so far, so an overwrite would show.
            t.fieldByName("PLACA_VEICULO").setAsString("AAA0A00");
            typeAndLeave(h.DBEditVeiculo, "10");
            // Again 30 characters: 27 up to the separator, then three of the plate.
            EXPECT_EQ(t.fieldByName("VEICULO_DESCRICAO").asString(), "CAMINHÃO BAÚ REFRIGERADO - ABC");
            EXPECT_EQ(inteiro(t.fieldByName("CODIGO_MOTORISTA")), 70);
            // The deliverer was emptied by hand and stays empty: the driver alone decides whether
            // the crew is filled, not each field for itself.
            EXPECT_TRUE(t.fieldByName("CODIGO_ENTREGADOR").isNull());
            EXPECT_EQ(t.fieldByName("PLACA_VEICULO").asString(), "AAA0A00");

            // A vehicle without parameters: its plate fills an empty one and the crew is cleared.
            t.fieldByName("CODIGO_MOTORISTA").clear();
            t.fieldByName("PLACA_VEICULO").clear();
            // Only the driver's code and the plate were emptied by hand. The driver's name was
            // last filled by vehicle 50, so finding it null shows that this exit cleared it.
            typeAndLeave(h.DBEditVeiculo, "11");
            EXPECT_EQ(t.fieldByName("PLACA_VEICULO").asString(), "RTY7U89");
            EXPECT_TRUE(t.fieldByName("MOTORISTA_NOME").isNull());
        });
    });
}

TEST_F(Transbordo, HeaderCarrierExitAndCapacityByTransportKind) {
    open(61002, [&](TF_Romaneio_Detalhe& d) {
        alteraTransbordo(ui, d, 61003, [&](TF_Romaneio_Detalhe_Transbordo& h) {
            db::Query& t = *h.MainTable;
            EXPECT_EQ(h.PageControl1->activePage(), h.TabSheet1);
            // Set on the field instead of typed into the editor, so the vehicle's exit does not
            // run; AtualizaPeso() is then called directly to recompute the capacity.
            t.fieldByName("CODIGO_VEICULO").setAsInteger(50);
            h.AtualizaPeso();
            EXPECT_EQ(h.Q_Peso.fieldByName("CAPACIDADE_CARGA").asFloat(), 14000) << "'TE': the carrier's";
            // Nothing but the transport kind changes between the two readings, so it accounts for
            // the step from 14000 to 9000.
            t.fieldByName("TIPO_TRANSPORTE").setAsString("PR");
            h.AtualizaPeso();
            EXPECT_EQ(h.Q_Peso.fieldByName("CAPACIDADE_CARGA").asFloat(), 9000) << "'PR': the vehicle's";

            // A carrier without a transshipment freight method: told, and the exit ends there.
            t.fieldByName("PLACA_VEICULO").clear();
            ui.answer(forms::mrOk);
            // The plate was emptied beforehand as a marker: it stays null if the exit stops at the
            // message. The carrier's name is filled all the same, so that step comes before the
            // stop.
            typeAndLeave(h.DBEditTransportadora, "50");
            // rfind with position 0 can match only at the start, which makes this a prefix test;
            // the rest of the message is checked in full by the post test.
            EXPECT_EQ(ui.lastMessage().text.rfind("Atenção! É necessário configurar o Método", 0), 0u);
            EXPECT_EQ(t.fieldByName("RAZAO_SOCIAL_TRANSPORTADORA").asString(), "TRANSPORTES CONHECIMENTO LTDA");
            EXPECT_TRUE(t.fieldByName("PLACA_VEICULO").isNull());
            // The counterpart: with carrier 51 the exit runs to its end and fills the plate.
            typeAndLeave(h.DBEditTransportadora, "51");
            EXPECT_EQ(t.fieldByName("PLACA_VEICULO").asString(), "MNO5P67");
        });
    });
}

// The dialog of a master with authorised invoices moves ticked invoices with
// their orders to the transshipment load and back.
TEST_F(Transbordo, InvoiceModeMovesInvoiceAndOrderTogether) {
    // Asks the database which load a row is on, bypassing the dialog's own queries. Table and
    // column names are pasted into the SQL, so pass fixed names only.
    auto romaneioDe = [&](const char* tabela, const char* chave, int valor) {
        return text(std::string("SELECT SEQUENCIAL_ROMANEIO FROM ") + tabela + " WHERE " + chave + " = " +
                    std::to_string(valor));
    };
    open(61002, [&](TF_Romaneio_Detalhe& d) {
        alteraTransbordo(ui, d, 61003, [&](TF_Romaneio_Detalhe_Transbordo& h) {
            // Registered while the header dialog's handler is running: the invoice dialog opens on
            // top of it, from the click at the end of this callback.
            ui.onModal("F_Romaneio_Detalhe_Pedido_Transbordo", [&](forms::Form& f) {
                auto& p = dynamic_cast<TF_Romaneio_Detalhe_Pedido_Transbordo&>(f);
                EXPECT_TRUE(p.modoNotas());
                EXPECT_EQ(p.caption(), "Transbordo de Notas Autorizadas");
                EXPECT_EQ(p.GroupNotasDisponiveis->caption(), " Romaneio 61002 - Notas Fiscais Disponíveis ");
                EXPECT_EQ(p.GroupNovoRomaneio->caption(), " Romaneio 61003 (Novo Romaneio) - Notas Transferidas ");
                // The two available invoices belong to orders 61013 and 61014, which the steps
                // below tell apart.
                EXPECT_EQ(p.Q_NotasFiscaisAutorizadas.recordCount(), 2);
                EXPECT_TRUE(p.Q_NovoRomaneio.isEmpty());

                ui.answer(forms::mrOk);
                // Nothing is ticked yet, so the button must only show its message.
                p.B_AdicionaNovoRomaneio->click();
                EXPECT_EQ(ui.lastMessage().text,
                          "Atenção! É ncessário selecionar ao menos um pedido para realizar o Transbordo.");

                ASSERT_TRUE(p.Q_NotasFiscaisAutorizadas.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(61013))}));
                // Inverting twice has to restore the unticked state; otherwise the count of 1
                // below would be off.
                p.InverteMarcaNotas(p.Q_NotasFiscaisAutorizadas);
                p.InverteMarcaNotas(p.Q_NotasFiscaisAutorizadas);
                // Ticks the row under the cursor, which must still be order 61013 after the two
                // inversions, since that is the order expected to move.
                p.Q_NotasFiscaisAutorizadas.edit();
                p.Q_NotasFiscaisAutorizadas.fieldByName("SELECIONA").setAsInteger(1);
                p.Q_NotasFiscaisAutorizadas.post();
                EXPECT_EQ(p.ContaNotasMarcadas(p.Q_NotasFiscaisAutorizadas), 1);
                p.B_AdicionaNovoRomaneio->click();
                EXPECT_EQ(romaneioDe("ORVEX_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 61013), "61003");
                // Invoice 61000 belongs to order 61013; it merely shares its number with the load
                // of the other tests. Both must be on load 61003 now, while order 61014 stays on
                // 61002.
                EXPECT_EQ(romaneioDe("ORVEX_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", 61000), "61003");
                EXPECT_EQ(romaneioDe("ORVEX_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 61014), "61002");
                EXPECT_EQ(p.Q_NotasFiscaisAutorizadas.recordCount(), 1);
                EXPECT_EQ(p.Q_NovoRomaneio.recordCount(), 1);

                ui.answer(forms::mrOk);
                p.B_RemoveNovoRomaneio->click();
                EXPECT_EQ(ui.lastMessage().text,
                          "Atenção! É ncessário selecionar ao menos um pedido para Desfazer o Transbordo.");
                // The way back uses the same ticks on the other list, and invoice and order must
                // return together.
                p.MarcaNotas(p.Q_NovoRomaneio, 1);
                p.B_RemoveNovoRomaneio->click();
                EXPECT_EQ(romaneioDe("ORVEX_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 61013), "61002");
                EXPECT_EQ(romaneioDe("ORVEX_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA", 61000), "61002");
                EXPECT_TRUE(p.Q_NovoRomaneio.isEmpty());

                // An invoice that cannot move keeps its order where it was.
                p.MarcaNotas(p.Q_NotasFiscaisAutorizadas, 1);
                // Without its table the invoice update fails. The message has to name the table,
                // and both orders must still be on 61002, so an order is not moved without its
                // invoice. Nothing after this step may read NOTA_SAIDA.
                exec("DROP TABLE ORVEX_MAT.NOTA_SAIDA");
                ui.answer(forms::mrOk);
                p.B_AdicionaNovoRomaneio->click();
                EXPECT_NE(ui.lastMessage().text.find("NOTA_SAIDA"), std::string::npos) << ui.lastMessage().text;
                EXPECT_EQ(romaneioDe("ORVEX_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 61013), "61002");
                EXPECT_EQ(romaneioDe("ORVEX_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", 61014), "61002");
                f.setModalResult(forms::mrCancel);
            });
            h.PageControl1->setActivePage(h.TabSheet2);
            // The master decides what this button opens: the invoice dialog here, the order
            // assembly dialog for load 61000 in the tests below.
            h.b_montagem->click();
        });
    });
}

// Order mode: the assembly dialog on the transshipment load, without
// re-deliveries; the row under the cursor goes when nothing is selected, and
// removed orders leave the others' positions alone.
TEST_F(Transbordo, OrderModeAddsTheCurrentRowAndKeepsPositions) {
    // Together with the next statement this numbers the load without gaps: order 61012 is 1, and
    // 7701, 7702 and 7703 become 2, 3 and 4 by subtracting 7699.
    exec("UPDATE ORVEX_VEN.PEDIDO SET ORDEM_CARREGAMENTO = 1 WHERE SEQUENCIAL_PEDIDO = 61012");
    exec(
        "UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 61001, ORDEM_CARREGAMENTO = SEQUENCIAL_PEDIDO - 7699 "
        "WHERE SEQUENCIAL_PEDIDO IN (7701, 7702, 7703)");
    // Gives "load/position" in one text, with 0 for null: "61001/4" is fourth on load 61001, "0/0"
    // is on no load and without a position.
    const auto posicao = [&](int pedido) {
        return text(
            "SELECT NVL(SEQUENCIAL_ROMANEIO, 0) || '/' || NVL(ORDEM_CARREGAMENTO, 0) FROM ORVEX_VEN.PEDIDO "
            "WHERE SEQUENCIAL_PEDIDO = " +
            std::to_string(pedido));
    };
    open(61000, [&](TF_Romaneio_Detalhe& d) {
        alteraTransbordo(ui, d, 61001, [&](TF_Romaneio_Detalhe_Transbordo& h) {
            ui.onModal("F_Romaneio_Detalhe_Pedido_Transbordo_Pedidos", [&](forms::Form& f) {
                auto& m = dynamic_cast<TF_Romaneio_Detalhe_Pedido_Romaneio&>(f);
                EXPECT_TRUE(m.carga.transbordo);
                EXPECT_EQ(m.caption(), "Pedidos");
                EXPECT_FALSE(m.tabReentregas->tabVisible());
                EXPECT_TRUE(m.pnlRomaneio->visible());
                EXPECT_EQ(m.lblRomaneio->caption(), "61001");
                std::vector<std::int64_t> carga;
                for (m.Q_Carga.first(); !m.Q_Carga.eof(); m.Q_Carga.next())
                    carga.push_back(m.Q_Carga.fieldByName("SEQUENCIAL_PEDIDO").asInteger());
                // Compared as text, "61012" sorts before "7701" because '6' comes before '7',
                // although the number is larger. The row indexes used below rely on this order.
                EXPECT_EQ(carga, (std::vector<std::int64_t>{61012, 7701, 7702, 7703})) << "by order number (text)";
                // Order 61012 is billed later than today: green elsewhere, black here.
                EXPECT_EQ(m.View_Carga->cellStyle(0, *m.View_Carga->columnByFieldName("NUMERO_PEDIDO")).textColor,
                          QColor(0, 0, 0));

                // Clears whatever the grid selected on opening, so that just the two rows chosen
                // next are removed.
                m.View_Carga->clearSelection();
                // Rows count from 0, where order 61012 sits, so 1 and 2 are orders 7701 and 7702.
                for (int linha : {1, 2}) m.View_Carga->selectRow(linha);
                m.b_remove->click();
                EXPECT_EQ(posicao(7701), "0/0");
                EXPECT_EQ(posicao(7702), "0/0");
                // Order 7703 keeps position 4 although 2 and 3 are now vacant.
                EXPECT_EQ(posicao(7703), "61001/4") << "no renumbering";
                EXPECT_EQ(posicao(61012), "61001/1");

                // Order 7702, removed a moment ago, must be on offer again. locate() also puts the
                // cursor on it, which is what the add button falls back on when the selection is
                // empty.
                EXPECT_TRUE(m.Q_Pedido_Disponivel.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(7702))}));
                m.View_Disponiveis->clearSelection();
                m.b_adiciona->click();
                // Only the load is tested; the position the order gets is left open.
                EXPECT_EQ(posicao(7702).rfind("61001/", 0), 0u) << "the row under the cursor";
                EXPECT_EQ(posicao(7701), "0/0");
                f.setModalResult(forms::mrCancel);
            });
            h.b_montagem->click();
            // The move was stored by the button, not on closing: the dialog ended with mrCancel,
            // yet the header's own order list already holds 7702.
            EXPECT_TRUE(h.Q_Pedido.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(7702))}));
        });
    });
}

// Left on "Pedidos Montados", the order mode opens again on the orders
// without a load: none of the orders assembled on other loads is offered.
TEST_F(Transbordo, OrderModeOpensAgainOnOrdersWithoutALoad) {
    open(61000, [&](TF_Romaneio_Detalhe& d) {
        alteraTransbordo(ui, d, 61001, [&](TF_Romaneio_Detalhe_Transbordo& h) {
            std::vector<std::string> comCarga;
            int montados = 0;
            // The first round leaves the dialog on the assembled orders; the second shows whether
            // that page carries over to the next opening.
            for (int vez = 0; vez < 2; ++vez) {
                // Registered anew in each round, ahead of the click that opens the dialog.
                ui.onModal("F_Romaneio_Detalhe_Pedido_Transbordo_Pedidos", [&](forms::Form& f) {
                    auto& m = dynamic_cast<TF_Romaneio_Detalhe_Pedido_Romaneio&>(f);
                    EXPECT_EQ(m.PageControl2->activePage(), m.tabDisponiveis);
                    db::Query& lista = m.Q_Pedido_Disponivel;
                    for (lista.first(); !lista.eof(); lista.next()) {
                        const std::string p = lista.fieldByName("SEQUENCIAL_PEDIDO").asString();
                        // An empty text means the order has no load. Orders that do have one are
                        // collected over both rounds and reported at the end.
                        if (!text("SELECT SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + p)
                                 .empty())
                            comCarga.push_back(p);
                    }
                    m.PageControl2->setActivePage(m.tabMontados);
                    // The page's change handler is called directly, so the list is refilled
                    // without relying on setActivePage() to raise the event. It is the same query
                    // as before, now holding the assembled orders.
                    m.PageControl2Change(m.PageControl2);
                    montados = lista.recordCount();
                    f.close();
                });
                h.b_montagem->click();
            }
            // Guards the next check: if no order were on a load, an empty comCarga would prove
            // nothing.
            EXPECT_GT(montados, 0) << "orders sit on other loads";
            // The streamed part is evaluated only when the expectation fails, so front() is not
            // called on an empty vector.
            EXPECT_TRUE(comCarga.empty()) << comCarga.front();
        });
    });
}

}  // namespace
}  // namespace loads::test

namespace loads::test {
namespace {

TEST_F(Transbordo, DrawnToPictures) {
    open(61000, [&](TF_Romaneio_Detalhe& d) {
        // The page has to be active before the form is drawn, or the picture would show another
        // one.
        d.PageControl1->setActivePage(d.Tab_Transbordo);
        forms::testing::checkLayout(d, "TF_Romaneio_Detalhe_Transbordo_Aba.png");
        d.PageControl1->setActivePage(d.TabSheetCSN);
        forms::testing::checkLayout(d, "TF_Romaneio_Detalhe_Certificado.png");
        alteraTransbordo(ui, d, 61001, [&](TF_Romaneio_Detalhe_Transbordo& h) {
            forms::testing::checkLayout(h, "TF_Romaneio_Detalhe_Transbordo.png");
            // The header is drawn a second time for its cargo page, under a name of its own.
            h.PageControl1->setActivePage(h.TabSheet2);
            forms::testing::checkLayout(h, "TF_Romaneio_Detalhe_Transbordo_Carga.png");
            ui.onModal("F_Romaneio_Detalhe_Pedido_Transbordo_Pedidos", [&](forms::Form& f) {
                forms::testing::checkLayout(f, "TF_Romaneio_Detalhe_Pedido_Transbordo_Pedidos.png");
                f.setModalResult(forms::mrCancel);
            });
            h.b_montagem->click();
        });
    });
    // A second master is needed because the invoice dialog opens for 61002, not for 61000.
    open(61002, [&](TF_Romaneio_Detalhe& d) {
        alteraTransbordo(ui, d, 61003, [&](TF_Romaneio_Detalhe_Transbordo& h) {
            ui.onModal("F_Romaneio_Detalhe_Pedido_Transbordo", [&](forms::Form& f) {
                auto& p = dynamic_cast<TF_Romaneio_Detalhe_Pedido_Transbordo&>(f);
                // Arranges one invoice on each side for the picture: both go over, the ticks are
                // set and inverted away, then one is ticked and sent back.
                p.MarcaNotas(p.Q_NotasFiscaisAutorizadas, 1);
                p.B_AdicionaNovoRomaneio->click();
                ASSERT_TRUE(p.Q_NotasFiscaisAutorizadas.isEmpty());
                p.MarcaNotas(p.Q_NovoRomaneio, 1);
                p.InverteMarcaNotas(p.Q_NovoRomaneio);
                // Puts the cursor on a definite row before the edit, wherever the inversion left
                // it.
                p.Q_NovoRomaneio.first();
                p.Q_NovoRomaneio.edit();
                p.Q_NovoRomaneio.fieldByName("SELECIONA").setAsInteger(1);
                p.Q_NovoRomaneio.post();
                p.B_RemoveNovoRomaneio->click();
                forms::testing::checkLayout(p, "TF_Romaneio_Detalhe_Pedido_Transbordo_Notas.png");
                f.setModalResult(forms::mrCancel);
            });
            h.b_montagem->click();
        });
    });
}

}  // namespace
}  // namespace loads::test
