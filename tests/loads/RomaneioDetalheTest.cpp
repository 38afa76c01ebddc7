// The load form over the demo database: what opening it does by company
// parameters, the weighing panel, the header's exit checks and look-ups, the
// totals of its loads, and saving new and altered loads.
#include "platform/forms/testing/LayoutCheck.h"
#include "tests/loads/LoadFormFixture.h"

namespace loads::test {
namespace {

// Company 1 is opened first because its control positions are the baseline for the company 2
// openings that follow. The last opening is a new load, made while company 2 still lacks its
// parameters.
TEST_F(LoadForm, OpeningFollowsTheCompanysParameters) {
    // Declared outside the callbacks so that the positions measured at company 1's opening are
    // still there for the two later comparisons.
    std::vector<int> designTops;
    // Company 1 uses stamps and certificates: nothing moves; a meat packer
    // releases for dispatch and its loads are released for invoicing too.
    open(5, [&](TF_Romaneio_Detalhe& d) {
        designTops = tops(d);
        EXPECT_EQ(d.caption(), "Detalhes Romaneio");
        EXPECT_TRUE(d.DBEdit11->visible());
        EXPECT_TRUE(d.TabSheetCSN->tabVisible());
        EXPECT_TRUE(d.DBEdit17->visible());
        EXPECT_TRUE(d.Panel2->visible());
        EXPECT_EQ(d.DBCheckBox2->caption(), "Liberar para a Expedição");
        EXPECT_EQ(d.DBCheckBox2->dataField(), "EXPEDIDO");
        EXPECT_EQ(f("LIBERADO").asInteger(), 1);
        EXPECT_TRUE(d.DBEdit9->visible()) << "meat packers seal their loads";
        EXPECT_FALSE(d.tabMonitoramento->tabVisible());
        EXPECT_FALSE(d.tabSafeTrace->tabVisible());
        EXPECT_FALSE(d.GBX_CancelamentoRomaneio->visible());
        EXPECT_EQ(d.PageControl1->activePage(), d.TabSheet1);
        EXPECT_EQ(d.grdCargaORDEM->caption(), "Ordem Carregamento");
        EXPECT_EQ(d.grdCargaORDEM->width(), 100);
        EXPECT_TRUE(d.Edt_HoraSaida->visible());
        EXPECT_EQ(d.DBDateEdit3->left(), 402);
        EXPECT_EQ(d.GBX_CancelamentoRomaneio->left(), 590);
        // The expected count is read from the database and not written down. The list also takes
        // in orders of transshipment loads and re-delivered orders, so this plain count matches
        // only while load 5 has neither.
        EXPECT_EQ(std::to_string(d.Q_Pedido.recordCount()),
                  text("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 5"));
        EXPECT_TRUE(d.B_Novo->enabled());
    });
    // The later checks are all derived from this list. If it were empty, the comparisons with it
    // could pass without having compared a single control, so the test stops here.
    ASSERT_EQ(designTops.size(), 6u);

    // A company without sales parameters: no certificates, no stamp, the
    // block moves up 22 pixels, and only once however often it is opened.
    exec("DELETE FROM ORVEX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 2");
    company(2);
    // The second pass is the one that catches a shift that adds up: if the first opening left its
    // mark, the block would stand 44 pixels above its design position instead of 22.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        open(8, [&](TF_Romaneio_Detalhe& d) {
            EXPECT_FALSE(d.TabSheetCSN->tabVisible());
            EXPECT_FALSE(d.DBEdit17->visible());
            EXPECT_FALSE(d.lblCarregamento->visible());
            EXPECT_FALSE(d.DBEdit11->visible());
            EXPECT_FALSE(d.lblSeloFiscal->visible());
            // A copy is shifted, so designTops keeps the design positions for the check after
            // closing and for the second pass.
            std::vector<int> esperado = designTops;
            for (int& t : esperado) t -= 22;
            EXPECT_EQ(tops(d), esperado);
            EXPECT_EQ(d.DBCheckBox2->caption(), "Liberar para o Faturamento");
            EXPECT_FALSE(d.DBEdit9->visible()) << "a distributor has no seal";
            EXPECT_FALSE(d.Edt_HoraSaida->visible());
            // With the departure time hidden, the controls beside it close the gap: the date edit
            // goes from 402 to 356, 46 pixels, and the cancellation box from 590 to 509, 81
            // pixels.
            EXPECT_EQ(d.DBDateEdit3->left(), 356);
            EXPECT_EQ(d.GBX_CancelamentoRomaneio->left(), 509);
        });
        // Read after open has returned: the form object outlives its closing, and the block must
        // be back in place by then and not at the next opening.
        EXPECT_EQ(tops(form()), designTops) << "closing puts the block back";
    }
    open(0, [&](TF_Romaneio_Detalhe& d) {
        EXPECT_EQ(f("FRETE").asString(), "E");
        // Number 0 stands for a new load, which the form shows in its novo flag.
        EXPECT_TRUE(d.novo);
        EXPECT_EQ(f("SEQUENCIAL_TRANSPORTADORA").asInteger(), 0) << "no parameters, no default carrier";
    });
}

// The version text stored in the company's parameters decides which freight modalities the form
// offers.
TEST_F(LoadForm, FreightModalitiesDependOnTheInvoiceVersion) {
    // The last case guards against reading the version as a number: 10.0 is greater than 4.00, yet
    // it must give the short list of 3.10. Only the text 4.00 adds modalities 3 and 4 here.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"4.00", {"0", "1", "2", "3", "4", "9"}},
        {"3.10", {"0", "1", "2", "9"}},
        {"10.0", {"0", "1", "2", "9"}},
    };
    for (const auto& [versao, codigos] : cases) {
        SCOPED_TRACE(versao);
        exec(std::string("UPDATE ORVEX_VEN.PARAMETROS SET VERSAO_XML_NFE = '") + versao + "' WHERE CODIGO_EMPRESA = 1");
        // The codes get a name of their own in the capture list because a lambda could not capture
        // a structured binding directly before C++20.
        open(5, [&, &esperados = codigos](TF_Romaneio_Detalhe& d) {
            std::vector<std::string> lidos;
            for (d.Q_ModalidadePadrao.first(); !d.Q_ModalidadePadrao.eof(); d.Q_ModalidadePadrao.next())
                lidos.push_back(d.Q_ModalidadePadrao.fieldByName("CODIGO_MODALIDADE_FRETE").asString());
            // Comparing whole vectors checks the order of the rows too, so a list with the right
            // codes in another order fails.
            EXPECT_EQ(lidos, esperados);
        });
    }
}

// Load 1 is already invoiced and load 5 is not. Opening load 5 afterwards shows that the locks
// follow the load and are not left over from the opening before.
TEST_F(LoadForm, InvoicedLoadKeepsItsDatesAndOrders) {
    open(1, [&](TF_Romaneio_Detalhe& d) {
        EXPECT_TRUE(d.DBDateEdit1->readOnly());
        EXPECT_TRUE(d.DBDateEdit2->readOnly());
        EXPECT_TRUE(d.DBDateEdit3->readOnly());
        EXPECT_FALSE(d.DBCheckBox1->enabled());
        EXPECT_TRUE(d.grdCarga->readOnly());
        EXPECT_FALSE(d.B_Novo->enabled());
    });
    open(5, [&](TF_Romaneio_Detalhe& d) {
        EXPECT_FALSE(d.DBDateEdit1->readOnly());
        EXPECT_FALSE(d.grdCarga->readOnly());
        EXPECT_TRUE(d.B_Novo->enabled());
    });
}

// Two settings act on the cargo grid: one changes the caption and width of the loading order
// column, the other moves a block of three columns behind a different neighbour.
TEST_F(LoadForm, CargoGridColumnsFollowTheParameters) {
    // Positions are compared relative to a neighbouring column, so adding a column further left in
    // the grid does not break these checks.
    const auto indice = [](TF_Romaneio_Detalhe& d, const char* campo) {
        return d.grdCarga->columnByFieldName(campo)->index();
    };
    // Switches the caption from "Ordem Carregamento" to "Ordem Embarque" and the width from 100 to
    // 70; the opening test expects the first of each pair with the demo setting.
    exec("UPDATE ORVEX.CONFIG_ORVEX SET ORDEM_CARREGAMENTO_ROMANEIO = 0");
    open(5, [&](TF_Romaneio_Detalhe& d) {
        EXPECT_EQ(d.grdCargaORDEM->caption(), "Ordem Embarque");
        EXPECT_EQ(d.grdCargaORDEM->width(), 70);
        // The block is sector, receiving time, city, at one, two and three places after the
        // representative.
        EXPECT_EQ(indice(d, "DESCRICAO_SETOR_ENTREGA"), indice(d, "CODIGO_REPRESENTANTE") + 1);
        EXPECT_EQ(indice(d, "HORARIO_RECEBIMENTO"), indice(d, "CODIGO_REPRESENTANTE") + 2);
        EXPECT_EQ(indice(d, "CIDADE"), indice(d, "CODIGO_REPRESENTANTE") + 3);
    });
    exec("UPDATE ORVEX_VEN.PARAMETROS SET OBRIGA_INF_HORARIO_RECEBIMENTO = 1 WHERE CODIGO_EMPRESA = 1");
    open(5, [&](TF_Romaneio_Detalhe& d) {
        // Once the receiving time is mandatory, the same block stands behind DESCRICAO_REENTREGA.
        // Sector at plus one and city at plus three leave the place between them for the receiving
        // time.
        EXPECT_EQ(indice(d, "DESCRICAO_SETOR_ENTREGA"), indice(d, "DESCRICAO_REENTREGA") + 1);
        EXPECT_EQ(indice(d, "CIDADE"), indice(d, "DESCRICAO_REENTREGA") + 3);
    });
}

// The weighed weight against the computed gross weight: within 40 kg either
// way navy, beyond red; no weighing of the plate in the day range, no panel.
TEST_F(LoadForm, WeighingPanelComparesTheTruckWithTheLoad) {
    // The gross weight is taken from the form's own total, so the cases below stay right when the
    // demo orders change.
    double calculado = 0;
    open(5, [&](TF_Romaneio_Detalhe& d) { calculado = d.Q_Peso.fieldByName("PESO_BRUTO").asFloat(); });
    ASSERT_GT(calculado, 0);
    const struct {
        double diferenca;
        // The limit belongs to navy: 40 and -40 pass, 41 and -41 do not. The 40.5 case shows that
        // the difference is not cut to whole kilos first, which would make it 40 and navy. Colours
        // are written as red, green, blue, so 0x000080 is navy.
        unsigned cor;
    } cases[] = {{0, 0x000080}, {40, 0x000080}, {-40, 0x000080}, {41, 0xFF0000}, {-41, 0xFF0000}, {40.5, 0xFF0000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diferenca);
        // The text form of the sum has six decimals. A computed weight with more decimals than
        // that would be rounded here and could tip the two cases that sit exactly on 40.
        exec("UPDATE ORVEX_PEC.PESAGEM SET PESO_LIQUIDO = " + std::to_string(calculado + c.diferenca) +
             " WHERE ID_PESAGEM = 1");
        open(5, [&](TF_Romaneio_Detalhe& d) {
            EXPECT_TRUE(d.pnlPesagem->visible());
            EXPECT_EQ(d.lblPesoBalancaoValor->fontColor(), c.cor);
        });
    }
    // Weighed the day before yesterday: out of the range.
    exec("UPDATE ORVEX_PEC.PESAGEM SET DATA_PESO_BRUTO = DATA_PESO_BRUTO - 2 WHERE ID_PESAGEM = 1");
    // The weight is still the one of the last case, 40.5 kg off, so it is the changed date alone
    // that hides the panel.
    open(5, [&](TF_Romaneio_Detalhe& d) { EXPECT_FALSE(d.pnlPesagem->visible()); });
}

// Pins the demo data itself, where the test before sets its own weights: load 5 is the example
// beyond the limit and load 2 the one within it.
TEST_F(LoadForm, DemoLoadFiveIsWeighed41KgOff) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        ASSERT_TRUE(d.pnlPesagem->visible());
        const double calculado = d.Q_Peso.fieldByName("PESO_BRUTO").asFloat();
        const double pesado = d.Q_Pesagem.fieldByName("PESO_LIQUIDO").asFloat();
        // The absolute value leaves the direction open: with 2006.50 kg weighed, the computed
        // weight may be 1965.50 or 2047.50.
        EXPECT_NEAR(std::fabs(pesado - calculado), 41, 1e-6);
        // The caption uses the Brazilian format, with a point for thousands and a comma for
        // decimals.
        EXPECT_EQ(d.lblPesoBalancaoValor->caption(), "2.006,50");
        EXPECT_EQ(d.lblPesoBalancaoValor->fontColor(), 0xFF0000u);
    });
    open(2, [&](TF_Romaneio_Detalhe& d) {
        ASSERT_TRUE(d.pnlPesagem->visible());
        EXPECT_EQ(d.lblPesoBalancaoValor->fontColor(), 0x000080u);
    });
}

// The steps share one open form, so their order counts: the refused carrier comes last because it
// leaves the focus held in the edit.
TEST_F(LoadForm, CarrierExit) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        // Carrier 50 issues freight documents: their controls show; the load's plate stays.
        const std::string placa = f("PLACA_VEICULO").asString();
        // The load has a plate at this point, which must survive the change of carrier; the next
        // step empties it to see the opposite case.
        typeAndLeave(d.DBEdit2, "50");
        EXPECT_EQ(f("RAZAO_SOCIAL_TRANSPORTADORA").asString(), "TRANSPORTES CONHECIMENTO LTDA");
        EXPECT_TRUE(d.edtPedidoCTe->visible());
        EXPECT_TRUE(d.btnPesquisaPedidoCTe->visible());
        EXPECT_EQ(f("PLACA_VEICULO").asString(), placa);
        // Carrier 10 does not; its plate goes only into an empty plate.
        f("PLACA_VEICULO").clear();
        typeAndLeave(d.DBEdit2, "10");
        EXPECT_FALSE(d.edtPedidoCTe->visible());
        EXPECT_EQ(f("PLACA_VEICULO").asString(), "BRA2E19");
        EXPECT_EQ(f("UF_PLACA").asString(), "PR");
        // An unknown carrier clears the name.
        typeAndLeave(d.DBEdit2, "999");
        EXPECT_TRUE(f("RAZAO_SOCIAL_TRANSPORTADORA").isNull());
        // A carrier that does not exist is accepted without a word and just loses its name, while
        // an inactive one is refused with a message.
        EXPECT_TRUE(ui.messages().empty());
        // A carrier of an inactive entity is refused, the focus stays.
        exec("UPDATE ORVEX_VEN.TRANSPORTADORA SET ID_ENTIDADE = 105 WHERE SEQUENCIAL_TRANSPORTADORA = 11");
        // The reply is queued before the action because the message opens inside the exit, which
        // waits for an answer before it goes on.
        ui.answer(forms::mrOk);
        // A refusal leaves the exit by throwing db::Abort. Catching it here lets the test go on to
        // look at the message and the focus.
        EXPECT_THROW(typeAndLeave(d.DBEdit2, "11"), db::Abort);
        EXPECT_EQ(ui.lastMessage().text,
                  "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ");
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
        EXPECT_EQ(d.activeControl(), d.DBEdit2);
    });
}

// A load whose carrier was inactivated since: opening says so and still
// shows the load, so that the user can choose another carrier.
TEST_F(LoadForm, LoadOfAnInactiveCarrierStillOpens) {
    // Carrier 10 belongs to load 5, so the same refusal that an exit would raise now comes up
    // while the form is opening.
    exec("UPDATE ORVEX_VEN.TRANSPORTADORA SET ID_ENTIDADE = 105 WHERE SEQUENCIAL_TRANSPORTADORA = 10");
    ui.answer(forms::mrOk);
    // If the refusal broke off the opening, the callback would not run and its checks would be
    // skipped without a failure. The flag turns that into one.
    bool aberto = false;
    open(5, [&](TF_Romaneio_Detalhe& d) {
        aberto = true;
        EXPECT_EQ(d.PageControl1->activePage(), d.TabSheet1);
        EXPECT_TRUE(d.Q_Pedido.active());
    });
    EXPECT_TRUE(aberto);
    EXPECT_EQ(ui.lastMessage().text,
              "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ");
}

// The dispatch place of an order is stored as soon as its row is posted.
TEST_F(LoadForm, OrderDispatchPlaceIsStoredAtOnce) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        ASSERT_TRUE(d.Q_Pedido.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(1006))}));
        d.Q_Pedido.edit();
        d.Q_Pedido.fieldByName("LOCAL_EXPEDICAO").setAsString("A");
        d.Q_Pedido.post();
        // Nothing may be left waiting in the cached updates: the post has to write the row through
        // by itself.
        EXPECT_FALSE(d.Q_Pedido.updatesPending());
    });
    // Read from the table after the form has closed. The save button was not clicked, so the value
    // can only have been stored by the post.
    EXPECT_EQ(text("SELECT LOCAL_EXPEDICAO FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1006"), "A");
}

// The cargo list holds the orders of the load and of its transshipment
// loads, and in red the orders that left the load for re-delivery on
// another load, showing that load.
TEST_F(LoadForm, CargoListsTransshipmentAndReDeliveredOrders) {
    // The row says that order 1006 left load 5 for load 7, with occurrence 33. The loop below
    // looks for exactly these numbers.
    exec(
        "INSERT INTO ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS (ID_CONTROLE_PEDIDO_ENTREGAS, SEQUENCIAL_PEDIDO, "
        "SEQUENCIAL_ROMANEIO, SEQUENCIAL_ROMANEIO_REENTREGA, ID_BOLETIM_OCORRENCIA_DEV, SITUACAO) VALUES (90, 1006, 5, "
        "7, 33, 'A')");
    exec("UPDATE ORVEX_FIN.LOCAL_ENTREGA SET CIDADE = 'TOLEDO' WHERE SEQUENCIAL_LOCAL_ENTREGA = 20");
    // Order 2092 is brought into load 5 so that its city can be read there. It is expected to show
    // the city just given to delivery place 20.
    exec("UPDATE ORVEX_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 5 WHERE SEQUENCIAL_PEDIDO = 2092");
    open(5, [&](TF_Romaneio_Detalhe& d) {
        int reentregas = 0;
        for (d.Q_Pedido.first(); !d.Q_Pedido.eof(); d.Q_Pedido.next()) {
            // Rows are told apart by the flag and not by the order number, because 1006 is also
            // one of load 5's own orders in the demo data.
            if (d.Q_Pedido.fieldByName("REENTREGA_PEDIDO").asInteger() != 1) continue;
            ++reentregas;
            EXPECT_EQ(d.Q_Pedido.fieldByName("SEQUENCIAL_PEDIDO").asInteger(), 1006);
            // The row shows the load the order went to, 7, and not the load it is listed under, 5.
            EXPECT_EQ(d.Q_Pedido.fieldByName("SEQUENCIAL_ROMANEIO").asInteger(), 7);
            EXPECT_EQ(d.Q_Pedido.fieldByName("ID_BOLETIM_OCORRENCIA_DEV").asInteger(), 33);
        }
        // Without this count the loop would pass just as well if the list held no re-delivered
        // order at all.
        EXPECT_EQ(reentregas, 1);
        EXPECT_EQ(d.Q_Pedido.fieldByName("MARCAR").asInteger(), 0);
        // An order with a delivery place shows that place's city.
        ASSERT_TRUE(d.Q_Pedido.locate("SEQUENCIAL_PEDIDO", {db::Value(std::int64_t(2092))}));
        EXPECT_EQ(d.Q_Pedido.fieldByName("CIDADE").asString(), "TOLEDO");
    });
    company(2);
    open(8, [&](TF_Romaneio_Detalhe& d) {
        // Load 9 is the transshipment load of load 8, so the list opened for 8 must hold the
        // orders of both.
        EXPECT_EQ(std::to_string(d.Q_Pedido.recordCount()),
                  text("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IN (8, 9)"));
        EXPECT_TRUE(d.Tab_Transbordo->tabVisible());
        EXPECT_FALSE(d.DBEdit8->enabled()) << "a load with transshipment loads has no master";
    });
}

TEST_F(LoadForm, VehicleExitFillsAnEmptyCrew) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        // Both crew edits empty: vehicle 10 names driver 60 and deliverer 61.
        f("CODIGO_MOTORISTA").clear();
        f("CODIGO_ENTREGADOR").clear();
        // A weighing is put in first so that the check for null further down proves that choosing
        // a vehicle drops it.
        f("ID_PESAGEM").setAsInteger(1);
        typeAndLeave(d.DBEdit4, "10");
        EXPECT_EQ(f("CODIGO_MOTORISTA").asInteger(), 60);
        EXPECT_EQ(f("MOTORISTA_NOME").asString(), "CARLOS MENDES");
        EXPECT_EQ(f("CODIGO_ENTREGADOR").asInteger(), 61);
        EXPECT_EQ(f("ENTREGADOR_NOME").asString(), "JOÃO PEREIRA");
        EXPECT_EQ(f("PLACA_VEICULO").asString(), "ABC1D23");
        EXPECT_EQ(f("UF_PLACA").asString(), "PR");
        EXPECT_TRUE(f("ID_PESAGEM").isNull());
        // Looking backwards from position 0 finds the text only at the very start, so this asks
        // whether the description begins with it. The same form is used for other messages below.
        EXPECT_EQ(f("VEICULO_DESCRICAO").asString().rfind("CAMINHÃO BAÚ", 0), 0u);

        // A driver typed already is never overwritten.
        f("CODIGO_MOTORISTA").setAsInteger(70);
        f("CODIGO_ENTREGADOR").clear();
        typeAndLeave(d.DBEdit4, "10");
        EXPECT_EQ(f("CODIGO_MOTORISTA").asInteger(), 70);
        // Vehicle 10 does name a deliverer, 61, but the crew is filled only when both edits are
        // empty. With driver 70 in place the deliverer stays empty.
        EXPECT_TRUE(f("CODIGO_ENTREGADOR").isNull());

        // Vehicle 11 names only a driver: an empty crew is cleared.
        f("CODIGO_MOTORISTA").clear();
        // A name without a code is planted here, so that the later null shows that the name was
        // cleared and had not simply been empty before.
        f("MOTORISTA_NOME").setAsString("LEFT OVER");
        typeAndLeave(d.DBEdit4, "11");
        // The vehicle's crew is taken as a pair: with no deliverer to go with it, its driver is
        // not taken either.
        EXPECT_TRUE(f("CODIGO_MOTORISTA").isNull());
        EXPECT_TRUE(f("MOTORISTA_NOME").isNull());
        EXPECT_TRUE(f("CODIGO_ENTREGADOR").isNull());
        // Checked before the refusals, since these add messages; up to here no vehicle may have
        // caused one.
        EXPECT_TRUE(ui.messages().empty());

        // Refusals keep the focus in the edit.
        const std::pair<const char*, const char*> refused[] = {
            {"777", "Atenção! Veículo não localizado. Verifique!"},
            {"51", "Atenção! Veículo encontra-se Inativo no sistema. Verifique!"},
        };
        for (const auto& [codigo, texto] : refused) {
            ui.answer(forms::mrOk);
            EXPECT_THROW(typeAndLeave(d.DBEdit4, codigo), db::Abort);
            EXPECT_EQ(ui.lastMessage().text, texto);
            EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::warning);
            EXPECT_EQ(d.activeControl(), d.DBEdit4);
        }
        // An empty vehicle only clears the description.
        typeAndLeave(d.DBEdit4, "");
        EXPECT_TRUE(f("VEICULO_DESCRICAO").isNull());
    });
}

// An unknown region is let through with its name cleared, while an inactive person is refused in
// each of the three crew edits.
TEST_F(LoadForm, CrewAndRegionExits) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        typeAndLeave(d.DBEdit5, "70");
        EXPECT_EQ(f("MOTORISTA_NOME").asString(), "MARCOS ANTUNES");
        typeAndLeave(d.DBE_Entregador2, "62");
        EXPECT_EQ(f("ENTREGADOR_NOME2").asString(), "PAULO LIMA");
        typeAndLeave(d.DBEdit7, "12");
        EXPECT_EQ(f("NOME_REGIAO").asString(), "CENTRO-OESTE");
        typeAndLeave(d.DBEdit7, "99");
        EXPECT_TRUE(f("NOME_REGIAO").isNull());
        // Both deliverer edits give the same text, so the message alone cannot tell them apart.
        // The focus, compared with the edit of the case, shows which exit refused.
        const struct {
            forms::DBEdit* edit;
            const char* campo;
            const char* texto;
        } inativos[] = {
            {d.DBEdit5, "CODIGO_MOTORISTA",
             "Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
            {d.DBEdit6, "CODIGO_ENTREGADOR",
             "Atenção! Esse Entregador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
            {d.DBE_Entregador2, "CODIGO_ENTREGADOR2",
             "Atenção! Esse Entregador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        };
        for (const auto& c : inativos) {
            ui.answer(forms::mrOk);
            // Person 71 is inactive and is tried in the three roles in turn, which leaves the edit
            // as the only thing that differs between the cases.
            EXPECT_THROW(typeAndLeave(c.edit, "71"), db::Abort);
            EXPECT_EQ(ui.lastMessage().text, c.texto);
            EXPECT_EQ(d.activeControl(), c.edit);
            f(c.campo).clear();  // the user mends it before leaving
        }
    });
}

// The three weighings are tried in an order that matters: weighing 6 locks plate and state, and
// the later steps show them being released again.
TEST_F(LoadForm, WeighingExit) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        // A cancelled weighing clears weighing and plate.
        ui.answer(forms::mrOk);
        EXPECT_THROW(typeAndLeave(d.DBEdit13, "3"), db::Abort);
        EXPECT_EQ(ui.lastMessage().text, "ATENÇÃO! Pesagem Balanção informada foi Cancelada.");
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::error);
        // The fields are cleared although the exit was broken off, so the clearing has to happen
        // before the Abort is thrown.
        EXPECT_TRUE(f("ID_PESAGEM").isNull());
        EXPECT_TRUE(f("PLACA_VEICULO").isNull());
        EXPECT_TRUE(f("UF_PLACA").isNull());
        EXPECT_EQ(d.activeControl(), d.DBEdit13);
        // A weighing with plate takes plate and state and locks them.
        typeAndLeave(d.DBEdit13, "6");
        EXPECT_EQ(f("PLACA_VEICULO").asString(), "BRA2E19");
        EXPECT_EQ(f("UF_PLACA").asString(), "PR");
        EXPECT_FALSE(d.DBEdit10->enabled());
        EXPECT_FALSE(d.cbUF->enabled());
        // A weighing without plate keeps the load's plate, which stays editable.
        exec("UPDATE ORVEX_PEC.PESAGEM SET PLACA = NULL, UF = NULL WHERE ID_PESAGEM = 1");
        f("PLACA_VEICULO").clear();
        typeAndLeave(d.DBEdit13, "1");
        EXPECT_TRUE(f("PLACA_VEICULO").isNull());
        // Weighing 6 had locked both controls, so finding them enabled proves that this weighing
        // released them.
        EXPECT_TRUE(d.DBEdit10->enabled());
        EXPECT_TRUE(d.cbUF->enabled());
        // No weighing: plate and state editable.
        typeAndLeave(d.DBEdit13, "");
        // They were enabled already after weighing 1; this step makes sure that leaving the edit
        // empty does not lock them.
        EXPECT_TRUE(d.DBEdit10->enabled());
    });
}

// The freight-document order checks in their order, each keeping the focus.
TEST_F(LoadForm, FreightDocumentOrderExit) {
    // Order 54 fails on two counts, being issued by 101 and having situation F. The message it
    // gets therefore shows which check runs first.
    exec(
        "INSERT INTO ORVEX_FIS.CTE_PEDIDO (ID_CTE_PEDIDO, CODIGO_EMPRESA, ID_EMITENTE, SITUACAO, VALOR_TOTAL, "
        "VALOR_UTILIZADO) VALUES (54, 1, 101, 'F', 100, 0)");
    open(5, [&](TF_Romaneio_Detalhe& d) {
        // Carrier 50 must be set first: it makes the freight-document edit visible, and the issuer
        // of each order is compared with it.
        typeAndLeave(d.DBEdit2, "50");
        const struct {
            const char* pedido;
            const char* texto;
            forms::MsgKind tipo;
        } cases[] = {
            {"99", "Atenção! Pedido CT-e não cadastrado.", forms::MsgKind::information},
            // Issued for another carrier: refused before its situation is looked at.
            {"54", "Atenção! O emitente do Pedido CT-e é diferente da transportadora informada.",
             forms::MsgKind::confirmation},
            {"51", "Atenção! O Pedido CT-e informado já está Fechado.", forms::MsgKind::confirmation},
            {"52", "Atenção! O Pedido CT-e informado foi Cancelado.", forms::MsgKind::confirmation},
            {"53", "Atenção! O Saldo do Pedido CT-e deve ser maior que zero.", forms::MsgKind::information},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.pedido);
            ui.answer(forms::mrOk);
            EXPECT_THROW(typeAndLeave(d.edtPedidoCTe, c.pedido), db::Abort);
            EXPECT_EQ(ui.lastMessage().text, c.texto);
            EXPECT_EQ(ui.lastMessage().kind, c.tipo);
            EXPECT_EQ(d.activeControl(), d.edtPedidoCTe);
        }
        // The refusals have already filled the message list, so a valid order is recognised by the
        // count staying the same and not by an empty list.
        const auto antes = ui.messages().size();
        typeAndLeave(d.edtPedidoCTe, "50");
        EXPECT_EQ(ui.messages().size(), antes);

        // The look-up lists the carrier's open orders; cancelling it clears the order.
        ui.onModal("F_PesquisaGlobal5", [](forms::Form& w) {
            // The cast to a reference throws if a form of another type answers to this name, so
            // the test fails instead of reading the wrong object.
            auto& p = dynamic_cast<TF_PesquisaGlobal5&>(w);
            EXPECT_EQ(p.Query.recordCount(), 1);
            w.setModalResult(forms::mrCancel);
        });
        d.btnPesquisaPedidoCTe->click();
        // Order 50 was accepted just before, so the null comes from cancelling. The region look-up
        // behaves differently: cancelled, it leaves its field as it was.
        EXPECT_TRUE(f("ID_CTE_PEDIDO").isNull());
    });
}

TEST_F(LoadForm, SectorWarehouseAndDispatchPlace) {
    // Set before the form opens, for the same warehouse 10 that is typed into the dispatch edit
    // below.
    exec("UPDATE ORVEX_VEN.ARMAZEM_EXPORTACAO SET FORMA_INTEGRACAO = 'W' WHERE ID_ARMAZEM_EXPORTACAO = 10");
    open(6, [&](TF_Romaneio_Detalhe& d) {
        typeAndLeave(d.edt_SetorEntrega, "01");
        EXPECT_EQ(f("DESCRICAO_SETOR_ENTREGA").asString(), "CENTRO");
        // The user types the code "01", while the load stores the sector's key, 10. An unknown
        // code has to empty that key.
        EXPECT_EQ(f("ID_SETOR_ENTREGA").asInteger(), 10);
        typeAndLeave(d.edt_SetorEntrega, "77");
        EXPECT_TRUE(f("ID_SETOR_ENTREGA").isNull());

        // Load 6 leaves from the warehouse.
        EXPECT_TRUE(d.DBELocalExpedicao->enabled());
        EXPECT_EQ(d.DBELocalExpedicao->color(), 0xFFFFFFu);
        typeAndLeave(d.DBELocalExpedicao, "10");
        EXPECT_EQ(f("NOME_ARMAZEM").asString(), "ARMAZÉM PORTO DE PARANAGUÁ");
        EXPECT_FALSE(d.B_SalvarArquivo->visible()) << "a warehouse integrated on the web takes no file";
        EXPECT_FALSE(d.B_EnviarArquivo->visible());
        // "Ambos" shows each order's own dispatch place; "Local" clears the warehouse.
        d.cxDBRGLocalExpedicao->setItemIndex(2);
        // The group's items are counted from 0: item 2 is "Ambos" and item 0, chosen next, is
        // "Local".
        EXPECT_TRUE(d.grdCargaEXPEDIR->visible());
        d.cxDBRGLocalExpedicao->setItemIndex(0);
        EXPECT_EQ(f("LOCAL_EXPEDICAO").asString(), "L");
        EXPECT_TRUE(f("ID_ARMAZEM_EXPORTACAO").isNull());
        EXPECT_TRUE(f("NOME_ARMAZEM").isNull());
        // Edit, button and colour change together: white while a warehouse can be chosen, grey
        // once the load leaves from the company itself.
        EXPECT_FALSE(d.DBELocalExpedicao->enabled());
        EXPECT_EQ(d.DBELocalExpedicao->color(), 0xF0F0F0u);
        EXPECT_FALSE(d.B_Armazem->enabled());
        EXPECT_FALSE(d.grdCargaEXPEDIR->visible());
    });
}

// The master-load classification: "A" and "P" loads are candidates, "F" and
// "I" are not; a typed load that is no candidate is refused and cleared.
TEST_F(LoadForm, MasterLoadCandidatesByClassification) {
    // Loads 30 to 35 today, each with one order having a payment kind, a category
    // and something to invoice.
    struct Caso {
        int numero;
        // These four values go into the INSERT exactly as written, so a case must keep their
        // number and order and put its own quotes around texts.
        const char* colunas;  // plate, state, seal, modality
        const char* situacaoPedido;
        const char* nota;  // situation of its invoice, or nullptr
        // The classification expected for the load. The test does not read it from the form; it
        // only derives from it whether the load may be a master.
        const char* tipo;
    };
    // Load 31 has no plate but modality 9 and is still A, while 32 has a plate but lacks state and
    // seal and is P. Loads 33 and 34 differ in the situation of their invoice, and 35 has a closed
    // order with no invoice.
    const Caso casos[] = {
        {30, "'AAA1A11', 'PR', 'L-30', 1", "A", nullptr, "A"}, {31, "NULL, NULL, 'L-31', 9", "A", nullptr, "A"},
        {32, "'AAA1A12', NULL, NULL, 1", "A", nullptr, "P"},   {33, "'AAA1A13', 'PR', 'L-33', 1", "F", "E", "F"},
        {34, "'AAA1A14', 'PR', 'L-34', 1", "F", "I", "I"},     {35, "'AAA1A15', 'PR', 'L-35', 1", "F", nullptr, "F"},
    };
    for (const Caso& c : casos) {
        const std::string n = std::to_string(c.numero);
        exec(
            "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, PLACA_VEICULO, "
            "UF_PLACA, NUMERO_LACRE, CODIGO_MODALIDADE_FRETE, CODIGO_MOTORISTA) VALUES (" +
            n + ", 1, TRUNC(SYSDATE) + 0.2, 'A', " + c.colunas + ", 60)");
        // Order, item and invoice share one number, a 9 in front of the load's: load 30 gets order
        // 930, item 930 and invoice 930.
        exec(
            "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO, "
            "ID_ESPECIE_COBRANCA, SEQUENCIAL_CATEGORIA_PEDIDO) VALUES (9" +
            n + ", 1, " + n + ", '" + c.situacaoPedido + "', 1, 1)");
        exec(
            "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, QUANTIDADE, "
            "QUANTIDADE_FATURAR) VALUES (9" +
            n + ", 9" + n + ", 10, 10)");
        // A null pointer means that the load gets no invoice row at all, which is not the same as
        // an invoice in some situation.
        if (c.nota)
            exec("INSERT INTO ORVEX_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (9" + n +
                 ", 9" + n + ", '" + c.nota + "')");
    }
    company(1);
    open(5, [&](TF_Romaneio_Detalhe& d) {
        // Filled while the look-up is open and compared after it has been cancelled, so the form
        // itself is not changed by the listing.
        std::vector<std::string> listados;
        ui.onModal("F_PesquisaGlobal5", [&](forms::Form& w) {
            auto& p = dynamic_cast<TF_PesquisaGlobal5&>(w);
            for (p.Query.first(); !p.Query.eof(); p.Query.next()) listados.push_back(p.Query.field(0).asString());
            w.setModalResult(forms::mrCancel);
        });
        d.b_romaneio_mestre->click();
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.numero);
            const std::string n = std::to_string(c.numero);
            const bool candidato = std::string(c.tipo) == "A" || std::string(c.tipo) == "P";
            // Both directions are checked: a candidate must be in the list and any other load must
            // be missing from it.
            EXPECT_EQ(std::find(listados.begin(), listados.end(), n) != listados.end(), candidato);
            if (candidato) {
                // The number is typed as well as looked up, because the exit decides on its own
                // and has to agree with the list.
                typeAndLeave(d.DBEdit8, n);
                EXPECT_EQ(f("SEQUENCIAL_ROMANEIO_MESTRE").asString(), n);
            } else {
                ui.answer(forms::mrOk);
                EXPECT_THROW(typeAndLeave(d.DBEdit8, n), db::Abort);
                EXPECT_EQ(ui.lastMessage().text, "Atenção! Romaneio mestre incompatível.");
                // The refused number must not stay in the record, even though the focus remains in
                // the edit.
                EXPECT_TRUE(f("SEQUENCIAL_ROMANEIO_MESTRE").isNull());
                EXPECT_EQ(d.activeControl(), d.DBEdit8);
            }
        }
        typeAndLeave(d.DBEdit8, "30");
        // The description joins plate and driver name. The driver comes from code 60, which the
        // INSERT gives to each of these loads.
        EXPECT_EQ(f("DESCRICAO_ROMANEIO_MESTRE").asString(), "AAA1A11 - CARLOS MENDES");
        typeAndLeave(d.DBEdit8, "31");
        EXPECT_EQ(f("DESCRICAO_ROMANEIO_MESTRE").asString(), "CARLOS MENDES") << "no plate, only the driver";
        // A load without date looks at the server's day.
        f("DATA").clear();
        // Load 30 was dated today by the INSERT, so it is found again once the search falls back
        // on the server's date.
        typeAndLeave(d.DBEdit8, "30");
        EXPECT_EQ(f("SEQUENCIAL_ROMANEIO_MESTRE").asString(), "30");
    });
}

// The bad departure times come after the valid ones, because each refusal keeps the focus in the
// edit.
TEST_F(LoadForm, DatesTimesAndRemarks) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        // Export enables the shipment date, its time and the vessel.
        ASSERT_FALSE(d.DBCheckBox1->checked());
        // The click stands for the user marking the load as export; the check before it makes sure
        // that the click turns the box on and not off.
        d.DBCheckBox1->click();
        EXPECT_TRUE(d.DBDateEdit3->enabled());
        EXPECT_TRUE(d.Edt_HoraSaidaSimples->enabled());
        EXPECT_TRUE(d.DBEdit3->enabled());
        EXPECT_EQ(d.DBEdit3->color(), 0xFFFFFFu);

        // A date is a number of days: the whole part is the day and the fraction the time, so 0.5
        // would be noon. Rounding down compares days without their time.
        const double hoje = std::floor(f("DATA").asDateTime().days);
        d.DBDateEdit1->pickFromCalendar(db::DateTime{hoje + 3});
        const double escolhido = f("DATA").asDateTime().days;
        EXPECT_EQ(std::floor(escolhido), hoje + 3);
        EXPECT_GT(escolhido - std::floor(escolhido), 0) << "the picked day takes the local time";

        // A time is set beforehand, so that the null afterwards can only come from leaving the
        // edit with 00:00, which counts as no time.
        f("HORARIO_SAIDA").setAsString("08:30");
        typeAndLeave(d.Edt_HoraSaida, "00:00");
        EXPECT_TRUE(f("HORARIO_SAIDA").isNull());
        typeAndLeave(d.Edt_HoraSaidaSimples, "17:45");
        EXPECT_EQ(f("HORARIO_SAIDA_REMESSA").asString(), "17:45");
        // One case each for an hour past the day, a text not in the hours and minutes form, and
        // minutes past 59.
        for (const char* ruim : {"25:00", "8h", "12:61"}) {
            SCOPED_TRACE(ruim);
            ui.answer(forms::mrOk);
            EXPECT_THROW(typeAndLeave(d.Edt_HoraSaida, ruim), db::Abort);
            // Only the field's name is looked for in the message, which leaves the rest of its
            // wording free.
            EXPECT_NE(ui.lastMessage().text.find("Data Saída"), std::string::npos) << ui.lastMessage().text;
            EXPECT_EQ(d.activeControl(), d.Edt_HoraSaida);
        }
        EXPECT_EQ(d.DBMemo1->maxLength(), 512);
        EXPECT_EQ(d.DBMemo2->maxLength(), 512);
    });
}

TEST_F(LoadForm, LookupsAndF3) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        // F3 in the vehicle edit opens its look-up; the vehicle chosen runs the exit.
        ui.onModal("F_PesquisaGlobal5", [](forms::Form& w) {
            auto& p = dynamic_cast<TF_PesquisaGlobal5&>(w);
            // A failed ASSERT ends this handler only and not the test. The look-up then closes
            // without the OK result, and the checks on vehicle 50 fail after it.
            ASSERT_TRUE(p.Query.locate("Código", {db::Value(std::int64_t(50))}));
            w.setModalResult(forms::mrOk);
        });
        // 114 is the key code of F3. The handler is called directly, so the test does not depend
        // on where the focus is.
        forms::Key f3 = 114;
        d.DBEdit4->onKeyDown(d.DBEdit4, f3, {});
        EXPECT_EQ(f("CODIGO_VEICULO").asInteger(), 50);
        EXPECT_EQ(f("PLACA_VEICULO").asString(), "QWE4R56");
        // A cancelled look-up changes nothing.
        ui.onModal("F_PesquisaGlobal", [](forms::Form& w) { w.setModalResult(forms::mrCancel); });
        d.b_regiao_venda->click();
        // Region 10 is what the load had before the look-up was opened.
        EXPECT_EQ(f("SEQUENCIAL_REGIAO_VENDA").asInteger(), 10);
        // The weighing look-up offers the plate's weighings of the last days.
        ui.onModal("F_PesquisaGlobal5", [](forms::Form& w) {
            auto& p = dynamic_cast<TF_PesquisaGlobal5&>(w);
            // The plate was set by vehicle 50 in the first step, so this count depends on the
            // steps staying in this order.
            EXPECT_EQ(p.Query.recordCount(), 0) << "no tared weighing of QWE4R56";
            w.setModalResult(forms::mrCancel);
        });
        d.btn_pesagem->click();
        EXPECT_TRUE(ui.messages().empty());
    });
}

TEST_F(LoadForm, CancellationReasonIsShown) {
    // Load 4 is dated today so that the list's search can find it; a load has to be in the list
    // before it is opened from there.
    exec("UPDATE ORVEX_VEN.ROMANEIO SET DATA = TRUNC(SYSDATE) + 0.1 WHERE SEQUENCIAL_ROMANEIO = 4");
    // The filter has to be changed and the search run again, or the cancelled load would not be
    // among the rows.
    list->RB_Cancelados->setChecked(true);
    list->B_LocalizaClick(nullptr);
    open(4, [&](TF_Romaneio_Detalhe& d) {
        EXPECT_TRUE(d.GBX_CancelamentoRomaneio->visible());
        std::string motivo;
        ui.onModal("F_VisualizaMotivoCancelamentoPedido", [&](forms::Form& w) {
            auto& m = dynamic_cast<TF_VisualizaMotivoCancelamentoPedido&>(w);
            EXPECT_EQ(m.caption(), "Motivo de Cancelamento do Pedido");
            motivo = m.MM_Motivo->text();
            EXPECT_TRUE(m.MM_Motivo->readOnly());
            w.setModalResult(forms::mrOk);
        });
        d.lblMotivoCancelamentoClick(d.lblMotivoCancelamento);
        EXPECT_EQ(motivo, "Motivo: " + f("MOTIVO_CANCELAMENTO").asString());
        // With an empty reason the comparison above would hold too, as both sides would be just
        // the prefix. This makes sure that there was a reason to show.
        EXPECT_NE(motivo, "Motivo: ");
    });
}

// Totals of a load over a small fixture: value rules by unit, shipped or
// not; capacity of the vehicle, or of the carrier; box products by whole
// boxes and the remainder.
TEST_F(LoadForm, TotalsOfTheLoad) {
    // Rows are inserted from the top down: the load, its orders, the products, then the items that
    // point to both. Changing a number here changes the expected sums below.
    for (const char* sql : {
             "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SITUACAO, "
             "SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, TIPO_TRANSPORTE) VALUES (40, 1, TRUNC(SYSDATE) + 0.2, 'A', "
             "10, 10, 'PR')",
             "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO) VALUES "
             "(940, 1, 40, 'A')",
             "INSERT INTO ORVEX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, SITUACAO) VALUES "
             "(941, 1, 40, 'C')",
             // Unit product per kilo (weight 2 gross, 1.5 net), its box of 10.
             "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, PESO_BRUTO, "
             "PESO_LIQUIDO, QUANTIDADE_CAIXA, VOLUME, QUANTIDADE_EMBALAGEM) VALUES (900, 77, 'KG', 2, 1.5, 1, 0.01, 1)",
             "INSERT INTO ORVEX_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, PESO_BRUTO, "
             "PESO_LIQUIDO, QUANTIDADE_CAIXA, VOLUME) VALUES (901, 77, 'CX', 25, 20, 10, 0.2)",
             // Weight item, shipped with 48 kg weighed: value 48 x 10.
             "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
             "TIPO_UNIDADE_MEDIDA, QUANTIDADE, QUANTIDADE_PESO, QUANTIDADE_PESO_BRUTO, QUANTIDADE_FATURAR, "
             "VALOR_UNITARIO, EXPEDIDO) VALUES (9400, 940, 900, 'P', 50, 48, 49, 50, 10, 1)",
             // Unit item per kilo not shipped: value 4 x 2 x 5; gross 0 + ... (weight 0 -> 4 x 1.5).
             "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
             "TIPO_UNIDADE_MEDIDA, QUANTIDADE, QUANTIDADE_PESO, QUANTIDADE_FATURAR, VALOR_UNITARIO, EXPEDIDO) VALUES "
             "(9401, 940, 900, 'U', 4, 0, 4, 5, 0)",
             // Box item: 25 units to invoice = 2 whole boxes and 5 units.
             "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
             "TIPO_UNIDADE_MEDIDA, QUANTIDADE, QUANTIDADE_FATURAR, VALOR_UNITARIO, EXPEDIDO) VALUES "
             "(9402, 940, 901, 'C', 25, 25, 3, 0)",
             // The cancelled order counts for nothing.
             "INSERT INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
             "TIPO_UNIDADE_MEDIDA, QUANTIDADE, QUANTIDADE_PESO, QUANTIDADE_FATURAR, VALOR_UNITARIO, EXPEDIDO) VALUES "
             "(9410, 941, 900, 'P', 1000, 1000, 1000, 1000, 1)",
         })
        exec(sql);
    company(1);
    const auto total = [](TF_Romaneio_Detalhe& d, const char* campo) { return d.Q_Peso.fieldByName(campo).asFloat(); };
    open(40, [&](TF_Romaneio_Detalhe& d) {
        // One order counts: 940. Order 941 is cancelled, and the three items of 940 are not what
        // is counted.
        EXPECT_EQ(total(d, "QUANTIDADE_TOTAL"), 1);
        // The sum is 48 for the weighed item, 6 for the unit item, 4 for two boxes and 1 for half
        // a box, which makes 59 kg.
        EXPECT_EQ(d.DBEditPesoBruto->text(), "59,00") << "shown in its display format";
        // The unit item sold by the kilo is worth its product's gross weight per unit.
        EXPECT_NEAR(total(d, "VALOR_TOTAL"), 48 * 10 + 4 * 2 * 5 + 25 * 3, 1e-6);
        // Gross: weighed 48, the unit item 4 x 1.5, two boxes of 2 and half a box of 2.
        EXPECT_NEAR(total(d, "PESO_BRUTO"), 48 + 4 * 1.5 + 2 * 2 + 5 * 2.0 / 10, 1e-6);
        // Here 48 + 6 + 3 + 0.75 gives 57.75. The unit item counts 6 in both weights, since it
        // uses the net weight of 1.5 when none was weighed. Box weights come from product 900, of
        // the same material, and not from the 25 and 20 of product 901.
        EXPECT_NEAR(total(d, "PESO_LIQUIDO"), 48 + 4 * 1.5 + 2 * 1.5 + 5 * 1.5 / 10, 1e-6);
        // The weighed item enters with its gross 49 and not with 48: 0.49 + 0.06 + 0.02 + 0.005
        // gives 0.575 cubic metres.
        EXPECT_NEAR(total(d, "VOLUME_M3"), 49 * 0.01 + 4 * 1.5 * 0.01 + 2 * 0.01 + 5 * 0.01 / 10, 1e-6);
        // Own transport with a known vehicle: the vehicle's capacity.
        EXPECT_EQ(total(d, "CAPACIDADE_CARGA"), 16000);
        // With 59 kg loaded, 15941 of the 16000 are left.
        EXPECT_NEAR(total(d, "CAPACIDADE_DISPONIVEL"), 16000 - total(d, "PESO_BRUTO"), 1e-6);
        EXPECT_EQ(total(d, "CAPACIDADE_M3"), 50);

        // An unknown vehicle takes the carrier's; so does a third party's transport.
        f("CODIGO_VEICULO").setAsInteger(4444);
        // The vehicle was set in the field and not typed, so no exit has run and the totals must
        // be asked to refresh.
        d.AtualizaPeso();
        EXPECT_EQ(total(d, "CAPACIDADE_CARGA"), 14000);
        // The known vehicle is put back first, so that the change to third-party transport is the
        // only reason left for taking the carrier's capacity.
        f("CODIGO_VEICULO").setAsInteger(10);
        f("TIPO_TRANSPORTE").setAsString("TE");
        d.AtualizaPeso();
        EXPECT_EQ(total(d, "CAPACIDADE_CARGA"), 14000);
        EXPECT_EQ(total(d, "CAPACIDADE_M3"), 48);
        // Emptying the carrier takes its capacity away at once.
        typeAndLeave(d.DBEdit2, "");
        // There is no call to AtualizaPeso before this check: leaving the carrier edit has to
        // refresh the totals by itself.
        EXPECT_EQ(total(d, "CAPACIDADE_CARGA"), 0);
        EXPECT_EQ(total(d, "CAPACIDADE_M3"), 0);
    });
    // Whole boxes only: a remainder of 0 adds nothing.
    exec("UPDATE ORVEX_VEN.ITEM_PEDIDO SET QUANTIDADE_FATURAR = 20 WHERE SEQUENCIAL_ITEM_PEDIDO = 9402");
    // Twenty units are exactly two boxes of ten, so the total drops from 59 to 58 kg.
    open(40, [&](TF_Romaneio_Detalhe& d) { EXPECT_NEAR(total(d, "PESO_BRUTO"), 48 + 4 * 1.5 + 2 * 2, 1e-6); });
}

// Covers both ways into the form, from the list's new and alter buttons, and reads the results
// from the table and not from the form.
TEST_F(LoadForm, NewAndAlteredLoadsAreSaved) {
    const std::string antes = text("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO");
    // The handler is registered before the button is clicked, because the form opens as a modal
    // window inside that click and the click returns only when it has closed.
    ui.onModal("F_Romaneio_Detalhe", [&](forms::Form& w) {
        auto& d = dynamic_cast<TF_Romaneio_Detalhe&>(w);
        EXPECT_EQ(f("SEQUENCIAL_TRANSPORTADORA").asInteger(), 10) << "the company's default carrier";
        EXPECT_EQ(f("RAZAO_SOCIAL_TRANSPORTADORA").asString(), "TRANSPORTES RODOVIA LTDA");
        typeAndLeave(d.DBEdit2, "10");
        typeAndLeave(d.DBEdit4, "10");
        typeAndLeave(d.DBEdit9, "");
        f("OBSERVACOES").clear();
        d.DBMemo1->setFocus();
        forms::testing::typeText(*d.DBMemo1, "CARGA NOVA");
        // Hands the typed text over to the field while the memo still has the focus, so that the
        // save which follows finds it in the record.
        d.DBMemo1->updateRecord();
        d.B_Grava->click();
    });
    list->B_Novo->click();
    // If no row was added, the last message is printed with the failure, since it is likely to
    // tell why the save was refused.
    EXPECT_EQ(std::stoi(text("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO")), std::stoi(antes) + 1)
        << (ui.messages().empty() ? "" : ui.lastMessage().text);
    EXPECT_EQ(text("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO WHERE OBSERVACOES = 'CARGA NOVA'"), "1");
    // Nobody typed a driver: 60 came from vehicle 10 when its edit was left, and this shows that
    // it was saved with the load.
    EXPECT_EQ(text("SELECT CODIGO_MOTORISTA FROM ORVEX_VEN.ROMANEIO WHERE OBSERVACOES = 'CARGA NOVA'"), "60");

    // The alter button works on the list's current row, so load 7 has to be made current first.
    ASSERT_TRUE(q().locate("SEQUENCIAL_ROMANEIO", {db::Value(std::int64_t(7))}));
    ui.onModal("F_Romaneio_Detalhe", [&](forms::Form& w) {
        auto& d = dynamic_cast<TF_Romaneio_Detalhe&>(w);
        f("OBSERVACOES").clear();
        d.DBMemo1->setFocus();
        forms::testing::typeText(*d.DBMemo1, "ALTERADA");
        d.DBMemo1->updateRecord();
        d.B_Grava->click();
    });
    list->B_Altera->click();
    EXPECT_EQ(text("SELECT OBSERVACOES FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 7"), "ALTERADA");
}

// The route-monitoring tab: shown for monitored companies' loads that are
// neither transshipment loads nor hold an order without invoice; its buttons
// follow the load's monitoring state.
const char* const kCargaSemPedidos =
    "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, SITUACAO, "
    "SEQUENCIAL_TRANSPORTADORA, TIPO_TRANSPORTE, LOCAL_EXPEDICAO, CODIGO_MODALIDADE_FRETE, LIBERADO, EXPEDIDO) VALUES "
    "(960, 1, TRUNC(SYSDATE) + 0.2, TRUNC(SYSDATE) + 0.3, 'A', 10, 'TE', 'L', 1, 1, 1)";

TEST_F(LoadForm, MonitoringTabFollowsTheLoadsState) {
    struct Caso {
        int romaneio;
        const char* status;
        // The flags stand in the order of the struct's initialisers, and four of them are plain
        // bools side by side: swapping two columns compiles and silently tests the wrong button.
        bool enviar, marcar, cancelar, retorno, protocoloEditavel;
        unsigned cor;
    };
    exec(kCargaSemPedidos);
    // A pending load can be sent or marked. Once it is A or M it can only be cancelled, and only
    // M, marked by hand, leaves the protocol open to editing. A cancelled load keeps just the
    // export of the reply.
    const Caso casos[] = {
        {960, "P", true, true, false, false, false, 0x000080},
        {960, "A", false, false, true, true, false, 0x008000},
        {960, "M", false, false, true, true, true, 0x008000},
        {960, "C", false, false, false, true, false, 0xFF0000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.status);
        exec(std::string("UPDATE ORVEX_VEN.ROMANEIO SET STATUS_MONITORAMENTO = '") + c.status +
             "' WHERE SEQUENCIAL_ROMANEIO = 960");
        // The search is run again after the update, so that the list no longer holds the state of
        // the case before.
        list->B_LocalizaClick(nullptr);
        open(c.romaneio, [&](TF_Romaneio_Detalhe& d) {
            ASSERT_TRUE(d.tabMonitoramento->tabVisible());
            EXPECT_EQ(d.btnEnvia->enabled(), c.enviar);
            EXPECT_EQ(d.btnMarcarEnviado->enabled(), c.marcar);
            EXPECT_EQ(d.btnCancelar->enabled(), c.cancelar);
            // Not a column of the table because the expected answer is the same in the four
            // states.
            EXPECT_TRUE(d.btnExportarXMLEnvio->enabled());
            EXPECT_EQ(d.btnExportarXMLRetorno->enabled(), c.retorno);
            EXPECT_EQ(d.lblStatusMonitoramento->fontColor(), c.cor);
            EXPECT_EQ(d.edtProtocoloMoni->readOnly(), !c.protocoloEditavel);
        });
    }
    // A load holding orders without invoice does not show the tab.
    open(5, [&](TF_Romaneio_Detalhe& d) { EXPECT_FALSE(d.tabMonitoramento->tabVisible()); });
}

TEST_F(LoadForm, MonitoringSendAndMarkAsSent) {
    exec(kCargaSemPedidos);
    list->B_LocalizaClick(nullptr);
    // The tab is hidden for load 5, but its button can still be clicked from code, which lets the
    // test reach the send's own check.
    open(5, [&](TF_Romaneio_Detalhe& d) {
        // Orders without invoice stop the send before anything is written.
        d.btnEnvia->click();
        // The two lines are counted from the end, so earlier lines in the panel do not disturb the
        // check.
        const int n = d.reMonitoramento->lineCount();
        ASSERT_GE(n, 2);
        EXPECT_EQ(d.reMonitoramento->line(n - 2).rfind("Erro! Antes de Enviar o Romaneio para o Monitoramento", 0), 0u)
            << d.reMonitoramento->line(n - 2);
        EXPECT_EQ(d.reMonitoramento->line(n - 1).rfind("Pedidos pendentes: 1006 / 1007 / 1008", 0), 0u);
        EXPECT_EQ(d.reMonitoramento->lineColor(n - 1), 0xFF0000u);
    });
    // A state that was never set is read as P, so the check holds whether the field is null or
    // pending, and fails for any state the send could have written.
    EXPECT_EQ(text("SELECT NVL(STATUS_MONITORAMENTO, 'P') FROM ORVEX_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 5"), "P");

    open(960, [&](TF_Romaneio_Detalhe& d) {
        // The protocol dialog cancelled: nothing changes.
        ui.answer(forms::mrYes);
        // Two steps lie behind the button: a question, answered with yes, and then this dialog.
        // Cancelling the second must undo the consent given in the first.
        ui.onModal("F_RomaneioDetalheMonitoramento", [](forms::Form& w) { w.setModalResult(forms::mrCancel); });
        d.btnMarcarEnviado->click();
        EXPECT_TRUE(f("STATUS_MONITORAMENTO").isNull());
        // Confirmed with a protocol: marked by hand and saved.
        ui.answer(forms::mrYes);
        ui.onModal("F_RomaneioDetalheMonitoramento", [](forms::Form& w) {
            // The handler plays the user: the number has to be in the dialog before it closes with
            // OK, since the caller takes it from there.
            dynamic_cast<TF_RomaneioDetalheMonitoramento&>(w).numeroProtocolo = 4711;
            w.setModalResult(forms::mrOk);
        });
        d.btnMarcarEnviado->click();
        const int n = d.reMonitoramento->lineCount();
        EXPECT_EQ(d.reMonitoramento->line(n - 1), "Romaneio Integrado!");
        EXPECT_EQ(d.reMonitoramento->lineColor(n - 1), 0x008000u);
        EXPECT_TRUE(d.btnCancelar->enabled());
        EXPECT_FALSE(d.btnMarcarEnviado->enabled());
    });
    // State and protocol are joined into one text so that one query checks both. The save button
    // was not clicked, so marking has to store them itself.
    EXPECT_EQ(text("SELECT STATUS_MONITORAMENTO || '/' || PROTOCOLO_ENVIO_MONI FROM ORVEX_VEN.ROMANEIO WHERE "
                   "SEQUENCIAL_ROMANEIO = 960"),
              "M/4711");
}

// The exports: a reply not stored is said so before any dialog; the progress
// timer adds a line of dots per second; a tracking export with nothing stored
// warns.
TEST_F(LoadForm, ExportsWithNothingStored) {
    exec(kCargaSemPedidos);
    list->B_LocalizaClick(nullptr);
    open(960, [&](TF_Romaneio_Detalhe& d) {
        // Load 960 has just been inserted and no reply was ever stored for it, so there is nothing
        // to export.
        d.btnExportarXMLRetorno->click();
        const int n = d.reMonitoramento->lineCount();
        ASSERT_GE(n, 1);
        EXPECT_EQ(d.reMonitoramento->line(n - 1).rfind("Não foi localizado o Arquivo de Retorno! ", 0), 0u);
        EXPECT_EQ(d.reMonitoramento->lineColor(n - 1), 0xFF0000u);
        EXPECT_TRUE(ui.saveDialogs().empty());

        d.reMonitoramento->clear();
        d.Timer1->setTag(0);
        d.Timer1->tick();
        d.Timer1->tick();
        ASSERT_EQ(d.reMonitoramento->lineCount(), 2);
        EXPECT_EQ(d.reMonitoramento->line(1), "..");
        EXPECT_EQ(d.Timer1->interval(), 1000);
        // Ticking by hand must not start the timer; it stays off because no transmission is under
        // way.
        EXPECT_FALSE(d.Timer1->enabled());

        // The tracking export: the file named after the load, then the warning.
        ui.answerSaveFile("/tmp/nao-gravado.xml");
        // The two replies are used in turn: first the file name for the save dialog, then OK for
        // the warning that follows it.
        ui.answer(forms::mrOk);
        d.btnExportarXMLSafeTrace->click();
        ASSERT_EQ(ui.saveDialogs().size(), 1u);
        // The suggested name has no extension; the dialog adds it from its default, checked next.
        EXPECT_EQ(ui.saveDialogs()[0].fileName, "XMLIntegracaoSafeTrace_ROM960");
        EXPECT_EQ(ui.saveDialogs()[0].defaultExtension, "xml");
        EXPECT_EQ(ui.lastMessage().text, "Atenção! O XML de Integração Safe Trace ainda não foi gerado! ");
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::warning);
    });
}

// The cargo-tracking tab: shown when the company and an order of the load
// take part; marking as sent moves the tracking state to "Enviado".
TEST_F(LoadForm, TrackingTabAndMarkAsSent) {
    // Checked before the tracked load is set up, as the case where the tab must stay hidden.
    open(5, [&](TF_Romaneio_Detalhe& d) { EXPECT_FALSE(d.tabSafeTrace->tabVisible()); });
    cargaRastreada();
    company(2);
    open(950, [&](TF_Romaneio_Detalhe& d) {
        ASSERT_TRUE(d.tabSafeTrace->tabVisible());
        d.PageControl1->setActivePage(d.tabSafeTrace);
        // The change handler is called explicitly after the page is set, and the tracking state is
        // read only after that.
        d.PageControl1Change(d.PageControl1);
        EXPECT_EQ(d.Q_SafeTrace.fieldByName("DESCRICAO_SITUACAO").asString(), "Pendente");
        // Answering no comes first: it must leave the state pending, which also gives the yes that
        // follows a known starting point.
        ui.answer(forms::mrNo);
        d.btnMarcarEnviadoSafeTrace->click();
        EXPECT_EQ(d.Q_SafeTrace.fieldByName("DESCRICAO_SITUACAO").asString(), "Pendente");
        ui.answer(forms::mrYes);
        d.btnMarcarEnviadoSafeTrace->click();
        EXPECT_EQ(d.Q_SafeTrace.fieldByName("DESCRICAO_SITUACAO").asString(), "Enviado");
        EXPECT_EQ(ui.lastMessage().text,
                  "Atenção! Com esta operação a situação da integração será alterada para Enviado. Confirma?");

        // Declining to build a missing text sends nothing and writes no success line.
        d.reSafeTrace->clear();
        ui.answer(forms::mrYes);  // "Deseja transmitir o xml gerado?"
        ui.answer(forms::mrNo);  // "Não foi localizado o arquivo XML, deseja regerar?"
        d.btnEnviarXMLSafeTrace->click();
        ASSERT_GE(d.reSafeTrace->lineCount(), 1);
        // The line that announces the start is still the last one, so nothing was reported after
        // the user declined.
        EXPECT_EQ(d.reSafeTrace->line(d.reSafeTrace->lineCount() - 1),
                  "Iniciando o envio do XML de Integração SafeTrace...");

        // Building the texts: a line per tracked order, green or red.
        d.reSafeTrace->clear();
        ui.answer(forms::mrYes);
        d.btnRegrarXMLSafeTraceClick(d.btnRegrarXMLSafeTrace);
        const int linhas = d.reSafeTrace->lineCount();
        // Stays at -1 if the starting line is missing, which the ASSERT below turns into a
        // failure. The search runs to the end, so the last such line counts.
        int inicio = -1;
        for (int i = 0; i < linhas; ++i)
            if (d.reSafeTrace->line(i) == "Iniciando a geração do XML de Integração SafeTrace...") inicio = i;
        ASSERT_GE(inicio, 0);
        // The lines after the start are the results: with the start at 0 and four lines in all,
        // there would be three, one for each tracked order.
        EXPECT_EQ(linhas - 1 - inicio, int(safetrace::PedidosRastreados(950).size()));
        bool algumVerde = false;
        // The flag collects over the lines, so one green line is enough; the demo orders need not
        // all succeed.
        for (int i = inicio + 1; i < linhas; ++i) algumVerde |= d.reSafeTrace->lineColor(i) == 0x008000u;
        EXPECT_TRUE(algumVerde);
    });
}

// Brings the form into its main states and hands each one to the layout check under its own
// picture name.
TEST_F(LoadForm, DrawnToPictures) {
    open(5, [&](TF_Romaneio_Detalhe& d) {
        forms::testing::checkLayout(d, "TF_Romaneio_Detalhe.png");
        d.PageControl1->setActivePage(d.TabSheet2);
        forms::testing::checkLayout(d, "TF_Romaneio_Detalhe_Carga.png");
    });
    exec(kCargaSemPedidos);
    list->B_LocalizaClick(nullptr);
    open(960, [&](TF_Romaneio_Detalhe& d) {
        d.PageControl1->setActivePage(d.tabMonitoramento);
        d.PageControl1Change(d.PageControl1);
        // The send is clicked before drawing, so the picture includes what it leaves on the tab.
        d.btnEnvia->click();
        forms::testing::checkLayout(d, "TF_Romaneio_Detalhe_Monitoramento.png");
    });
    cargaRastreada();
    company(2);
    open(950, [&](TF_Romaneio_Detalhe& d) {
        d.PageControl1->setActivePage(d.tabSafeTrace);
        d.PageControl1Change(d.PageControl1);
        forms::testing::checkLayout(d, "TF_Romaneio_Detalhe_SafeTrace.png");
    });
    // Company 2 is still selected at this point, so the new load is drawn with that company's
    // settings. Moving this line up would draw it under another company.
    open(0, [&](TF_Romaneio_Detalhe& d) { forms::testing::checkLayout(d, "TF_Romaneio_Detalhe_Novo.png"); });
}

}  // namespace
}  // namespace loads::test
