// The order list's registry check against a loopback gateway (the result by
// reply, with the occurrence and block rows it files), and the reservation of
// an order's invoice number on save and delete.
#include "tests/orders/PedidoFormFixture.h"

#include "platform/db/Convert.h"
#include "platform/forms/testing/QtTestApp.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QDate>

namespace {

using orders_test::PedidoForm;

// A registry reply that found one registration. Only `cSit` varies: the tests pass "1" for an
// active registration and "0" for an inactive one.
std::string registro(const std::string& cSit) {
    return "<retConsCad><infCons><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência</xMotivo>"
           "<UF>PR</UF><infCad><IE>9012345678</IE><CNPJ>12345678000190</CNPJ><UF>PR</UF><cSit>" +
           cSit + "</cSit><xNome>Mercado Bom Ltda</xNome></infCad></infCons></retConsCad>";
}

// Sends the form's registry check to a local server that answers each request with the current
// `resposta` and counts it in `consultas`. The handler reads the member at request time, so a test
// changes the reply by assigning it before the call.
class PedidoSefaz : public PedidoForm {
protected:
    void SetUp() override {
        // Comes first because Qt's event handling, which networking relies on, needs an
        // application object.
        forms::testing::ensureQtApplication();
        PedidoForm::SetUp();
        gateway = std::make_unique<testsupport::LoopbackHttpServer>();
        gateway->handler = [this](const testsupport::HttpRequestSeen&) {
            ++consultas;
            testsupport::HttpAnswer a;
            a.body = QByteArray::fromStdString(resposta);
            return a;
        };
        exec("UPDATE ORVEX_FIS.EMPRESA SET CGC = '99888777000166' WHERE CODIGO_EMPRESA = 1");
        // Written after the server exists, because the port is known only then.
        exec(
            "INSERT INTO ORVEX_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO,"
            " EDOC_SENHA) VALUES (1, '127.0.0.1', " +
            std::to_string(gateway->port()) + ", 'G1', 'usu', 's3nha')");
        // A legal person, which the check does consult. The number keeps its punctuation, and the
        // name of the filed reply is expected to carry it unchanged.
        exec("UPDATE ORVEX_FIN.CLIENTE SET CGC = '12.345.678/0001-90', TIPO_PESSOA = 'J' WHERE CODIGO_CLIENTE = 10");
    }
    void TearDown() override {
        // The form goes before the gateway it was set up to call.
        PedidoForm::TearDown();
        gateway.reset();
    }
    db::ResultSet linhas(const std::string& sql) {
        std::vector<db::BoundParam> nenhum;
        return session->execute(sql, nenhum);
    }
    // Counts the whole table, so a test has to empty it before expecting an exact number.
    double contagem(const char* tabela) { return numero(std::string("SELECT COUNT(*) FROM ") + tabela); }

    std::unique_ptr<testsupport::LoopbackHttpServer> gateway;
    std::string resposta = registro("1");
    int consultas = 0;
};

TEST_F(PedidoSefaz, ResultByReplyWithItsOccurrenceAndBlockRows) {
    struct Caso {
        std::string resposta;
        char situacao;
        int ocorrencias, bloqueios;
    } casos[] = {
        {registro("1"), 'H', 1, 0},  // active
        {registro("0"), 'B', 1, 1},  // not active: the customer is blocked too
        {"<retConsCad><infCons><cStat>259</cStat><xMotivo>CNPJ da consulta nao cadastrado</xMotivo></infCons>"
         "</retConsCad>",
         'H', 1, 0},  // no usable answer still counts as enabled
    };
    for (const auto& c : casos) {
        // The three deletes isolate the case: the counts cover this call alone, and nothing kept
        // in the cache table from the previous reply can affect it.
        exec("DELETE FROM ORVEX_FIN.OCORRENCIA_CLIENTE");
        exec("DELETE FROM ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE");
        exec("DELETE FROM ORVEX.CACHE_CADASTRO");
        resposta = c.resposta;
        EXPECT_EQ(lista->ConsultaSituacaoSefazCliente(10, 1), c.situacao) << c.resposta;
        EXPECT_EQ(contagem("ORVEX_FIN.OCORRENCIA_CLIENTE"), c.ocorrencias) << c.resposta;
        EXPECT_EQ(contagem("ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE"), c.bloqueios) << c.resposta;
    }
    // The loop emptied the table before its last case, so the one row left belongs to the 259
    // reply.
    auto rs = linhas(
        "SELECT TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, NOME_ARQUIVO, ARQUIVO FROM ORVEX_FIN.OCORRENCIA_CLIENTE");
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(db::toText(rs.rows[0][0]), "Z");
    EXPECT_EQ(db::toText(rs.rows[0][1]), "0");
    EXPECT_EQ(db::toText(rs.rows[0][2]), "Consulta Automática Sefaz");
    // The customer's number followed by the day's date: on 5 March 2026 the name would end in
    // "-9005032026.xml". The date comes from the system clock.
    EXPECT_EQ(db::toText(rs.rows[0][3]),
              "12.345.678/0001-90" + QDate::currentDate().toString("ddMMyyyy").toStdString() + ".xml");
    EXPECT_NE(db::toText(rs.rows[0][4]).find("<cStat>259</cStat>"), std::string::npos);

    // The block row of the inactive registration.
    exec("DELETE FROM ORVEX.CACHE_CADASTRO");
    // The last case left no block row, so the one read below comes from this call.
    resposta = registro("0");
    lista->ConsultaSituacaoSefazCliente(10, 1);
    auto b = linhas("SELECT MOTIVO, TIPO, TIPO_MOTIVO, CODIGO_CLIENTE FROM ORVEX_FIN.HISTORICO_BLOQUEIO_CLIENTE");
    ASSERT_EQ(b.rows.size(), 1u);
    EXPECT_EQ(db::toText(b.rows[0][0]), "NEGATIVADO - INATIVO NA SEFAZ");
    EXPECT_EQ(db::toText(b.rows[0][1]), "B");
    EXPECT_EQ(db::toText(b.rows[0][2]), "7");
    EXPECT_EQ(db::toText(b.rows[0][3]), "10");
}

TEST_F(PedidoSefaz, NaturalPersonIsNeverConsultedAndAFailureMeansNotConsulted) {
    exec("UPDATE ORVEX_FIN.CLIENTE SET TIPO_PESSOA = 'F' WHERE CODIGO_CLIENTE = 10");
    // 'H' alone would not prove much, as an active registration gives it too; the zero request
    // count shows that the gateway was not asked.
    EXPECT_EQ(lista->ConsultaSituacaoSefazCliente(10, 1), 'H');
    EXPECT_EQ(consultas, 0);

    // The occurrence cannot be filed: "N", nothing shown.
    exec("UPDATE ORVEX_FIN.CLIENTE SET TIPO_PESSOA = 'J' WHERE CODIGO_CLIENTE = 10");
    // The gateway still answers with an active registration, so without this failure the result
    // would be 'H'. The single request counted below shows that the call got as far as asking.
    exec("DROP TABLE ORVEX_FIN.OCORRENCIA_CLIENTE");
    EXPECT_EQ(lista->ConsultaSituacaoSefazCliente(10, 1), 'N');
    EXPECT_EQ(consultas, 1);
    EXPECT_TRUE(ui.messages().empty());
}

// Tests the number reservation through the list's current row, so `reserva` must run before the
// save or delete handler is called.
class PedidoReserva : public PedidoForm {
protected:
    // Order `seq` with series "1" and number `numero`, made the list's current row.
    void reserva(int seq, int numero) {
        // The order is created only the first time, so a test can call this again to give the same
        // order another number.
        if (numero_("SELECT COUNT(*) FROM ORVEX_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = " + std::to_string(seq)) == 0)
            pedido(seq, "A");
        exec("UPDATE ORVEX_VEN.PEDIDO SET SERIE_RESERVADO_NOTA = '1', NUMERO_RESERVADO_NOTA = " +
             std::to_string(numero) + " WHERE SEQUENCIAL_PEDIDO = " + std::to_string(seq));
        // Comes after the update, so that the current row carries the new number.
        lista_pedido(seq);
    }
    // Needed because the parameter `numero` in `reserva` hides the inherited function of that
    // name.
    double numero_(const std::string& sql) { return numero(sql); }
    double reservas(int pedidoSeq) {
        return numero("SELECT COUNT(*) FROM ORVEX_MAT.INUTILIZACAO_NFE WHERE SEQUENCIAL_PEDIDO = " +
                      std::to_string(pedidoSeq));
    }
};

TEST_F(PedidoReserva, ReservationIsRewrittenOnEachSaveAndRemovedWithTheOrder) {
    reserva(1, 500);
    lista->geraRegistroNumeroReservado();
    lista->geraRegistroNumeroReservado();  // the same number again: no conflict with itself
    // One row after two saves: the second replaced the first instead of adding to it or being
    // refused by it.
    EXPECT_EQ(reservas(1), 1);
    EXPECT_EQ(numero("SELECT NUMERO_FINAL FROM ORVEX_MAT.INUTILIZACAO_NFE WHERE SEQUENCIAL_PEDIDO = 1"), 500);
    std::vector<db::BoundParam> nenhum;
    auto m = session->execute("SELECT MOTIVO FROM ORVEX_MAT.INUTILIZACAO_NFE", nenhum);
    EXPECT_EQ(db::toText(m.rows[0][0]), "Numeração Reservada para o Pedido 1");

    reserva(1, 0);  // cleared: the next save only removes it
    lista->geraRegistroNumeroReservado();
    EXPECT_EQ(reservas(1), 0);

    // Gives the delete handler a row to remove. The handler is called directly and the order
    // itself stays, so the row can vanish only through the handler.
    reserva(1, 501);
    lista->geraRegistroNumeroReservado();
    lista->MainTableBeforeDelete();
    EXPECT_EQ(reservas(1), 0);
}

TEST_F(PedidoReserva, NumberHeldElsewhereRefusesTheSaveNamingTheHolder) {
    // Three kinds of holder: a single number with a reason, one without, and a range that belongs
    // to no order.
    exec(
        "INSERT INTO ORVEX_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL, NUMERO_FINAL, MOTIVO,"
        " SEQUENCIAL_PEDIDO) VALUES (90, '1', 700, 700, 'Numeração Reservada para o Pedido 2', 2)");
    exec(
        "INSERT INTO ORVEX_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL, NUMERO_FINAL,"
        " SEQUENCIAL_PEDIDO) VALUES (91, '1', 710, 710, 3)");
    exec(
        "INSERT INTO ORVEX_MAT.INUTILIZACAO_NFE (ID_INUTILIZACAO_NFE, SERIE, NUMERO_INICIAL, NUMERO_FINAL, MOTIVO)"
        " VALUES (92, '1', 800, 850, 'Faixa inutilizada')");
    // The holder's reason is placed between the two fixed sentences, so 710, which has none,
    // leaves "! !". 820 matches no stored end number but lies between 800 and 850, so it is
    // refused as well.
    struct Caso {
        int numero;
        std::string mensagem;
    } casos[] = {
        {700, "Numeração de Nota Fiscal Reservada não permitida! Numeração Reservada para o Pedido 2! Verifique!"},
        {710, "Numeração de Nota Fiscal Reservada não permitida! ! Verifique!"},  // a row without a reason
        {820, "Numeração de Nota Fiscal Reservada não permitida! Faixa inutilizada! Verifique!"},  // inside a range
    };
    for (const auto& c : casos) {
        reserva(1, c.numero);
        ui.answer(forms::mrOk);
        // The user sees the warning first, then the exception stops the save; the count below
        // confirms that nothing was reserved for order 1.
        EXPECT_THROW(lista->geraRegistroNumeroReservado(), db::Abort) << c.numero;
        EXPECT_EQ(ui.lastMessage().text, c.mensagem);
        EXPECT_EQ(ui.lastMessage().kind, forms::MsgKind::warning);
        EXPECT_EQ(reservas(1), 0);
    }
    // 701 lies between the held numbers 700 and 710, so this also shows that a single-number row
    // blocks nothing beyond itself.
    reserva(1, 701);  // another series' number or a free one is fine
    lista->geraRegistroNumeroReservado();
    EXPECT_EQ(reservas(1), 1);
}

}  // namespace
