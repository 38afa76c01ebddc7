/*
 * Gives each test its own shared in-memory database, seeded with two companies, plus two builders
 * for canned registry XML. SetUp creates the schema and users through the owner connection, logs
 * in as BRUNO, lends that session to the Database object and then writes the settings. The gateway
 * answers with whatever reply holds when a request arrives, so a test changes the answer by
 * assigning reply before the call. TearDown detaches the session and restores the environment
 * before the members are destroyed.
 */
#pragma once
// Fixture of the registry and postal tests: the in-memory ERP database as
// "Data_Base" with company 1 as the session's company, its gateway pointing at
// a loopback server that answers canned replies, a loopback postal service,
// and installation settings in a private folder.
#include "platform/forms/testing/QtTestApp.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "tests/support/ErpDatabase.h"
#include "tests/support/LoopbackHttpServer.h"

#include "host/InstallationSettings.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <map>
#include <string>

namespace integrations::test {

// Both arguments are pasted in unescaped, and extra lands inside infCad after CNAE, so it must be
// well-formed XML such as the result of endereco(). The name carries a numeric entity and an
// &amp;, so a reader must decode it to "Frigorífico A & B Ltda".
inline std::string registro111(const std::string& cSit, const std::string& extra = {}) {
    return "<retConsCad><infCons><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência</xMotivo>"
           "<UF>SP</UF><infCad><IE>110042490114</IE><CNPJ>12345678000190</CNPJ><UF>SP</UF><cSit>" +
           cSit +
           "</cSit><xNome>Frigor&#237;fico A &amp; B Ltda</xNome><xFant>A&amp;B</xFant><xRegApur>NORMAL"
           "</xRegApur><CNAE>1011201</CNAE>" +
           extra + "</infCad></infCons></retConsCad>";
}

inline std::string endereco(const std::string& xMun = "Sao Paulo", const std::string& cep = "01310100") {
    return "<ender><xLgr>Av Paulista</xLgr><nro>1000</nro><xCpl>Sala 5</xCpl><xBairro>Bela Vista</xBairro>"
           "<cMun>3550308</cMun><xMun>" +
           xMun + "</xMun><CEP>" + cep + "</CEP></ender>";
}

// The application must exist before the loopback servers listen.
struct WithQtApplication {
    WithQtApplication() { forms::testing::ensureQtApplication(); }
};

// Base classes are constructed before members, so inheriting WithQtApplication puts the
// application in place before gateway, postal and untrusted are built. A member could do this only
// if declared ahead of them.
class RegistryFixture : public testing::Test, private WithQtApplication {
protected:
    static constexpr const char* kSenhaBruno = "senha-bruno";
    static constexpr const char* kSenhaSupervisor = "senha-super";

    void SetUp() override {
        erp::registerPackages();
        oracle::registerDriver();
        static int counter = 0;
        const std::string uri = "file:integrations_" + std::to_string(counter++) + "?mode=memory&cache=shared";
        owner = oracle::openOwner(uri);
        erp::createSchema(*owner);
        oracle::createUser(*owner, "BRUNO", kSenhaBruno);
        oracle::createUser(*owner, "SUPER", kSenhaSupervisor);
        session = std::make_unique<testsupport::RecordingSession>(oracle::openEmbedded({uri, "BRUNO", kSenhaBruno}));
        database.setDriverName("ORACLE");
        database.setParams({"SERVER NAME=" + uri, "USER NAME=BRUNO", std::string("PASSWORD=") + kSenhaBruno});
        // The handle is a raw pointer: session keeps ownership, which is why TearDown clears it
        // first.
        database.setHandle(session.get());
        saved_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
        // Must come before writeSettingsFile below, so that the settings land in the temporary
        // folder and not in the user's own.
        setenv("XDG_CONFIG_HOME", config_.path().toUtf8().constData(), 1);
        run("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        run("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (1, 'Um', '99888777000166')");
        run("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (2, 'Dois', '11222333000144')");
        gatewayAt("127.0.0.1", gateway.port());
        gateway.handler = [this](const testsupport::HttpRequestSeen&) {
            testsupport::HttpAnswer a;
            a.body = QByteArray::fromStdString(reply);
            return a;
        };
        settings::writeSettingsFile(
            {{"cep/host", postal.base().toStdString()}, {"cep/access_key", "0123456789abcdef0123456789ABCDEF"}});
    }
    void TearDown() override {
        database.setHandle(nullptr);
        if (saved_.empty()) unsetenv("XDG_CONFIG_HOME");
        else setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    }

    db::ResultSet run(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        return session->execute(sql, params);
    }
    db::Value value(const std::string& sql) {
        const db::ResultSet rs = run(sql);
        // Zero rows, several rows or several columns throw, which fails the test with the SQL in
        // the message.
        if (rs.rows.size() != 1 || rs.rows[0].size() != 1) throw std::logic_error("expected one value from: " + sql);
        return rs.rows[0][0];
    }
    void gatewayAt(const std::string& host, int port) {
        // Clearing the table first leaves exactly one row, so a test can call this again to point
        // company 1 at another host or port.
        run("DELETE ORVEX_NFE.PARAMETROS");
        run("INSERT INTO ORVEX_NFE.PARAMETROS (CODIGO_EMPRESA, EDOC_HOST, EDOC_PORTA, EDOC_GRUPO, EDOC_USUARIO, "
            "EDOC_SENHA) VALUES (1, :h, :p, 'G1', 'usu', 's3nha')",
            {{"h", host}, {"p", std::int64_t(port)}});
    }

    std::unique_ptr<db::SqlSession> owner;
    std::unique_ptr<testsupport::RecordingSession> session;
    db::Database database{"Data_Base"};
    QTemporaryDir config_;
    std::string saved_;
    testsupport::LoopbackHttpServer gateway;
    testsupport::LoopbackHttpServer postal;
    // A TLS server whose certificate no system trusts.
    testsupport::LoopbackHttpServer untrusted{QStringLiteral(ORVEX_NET_FIXTURES "/server.pem"),
                                              QStringLiteral(ORVEX_NET_FIXTURES "/server.key")};
    std::string reply = registro111("1", endereco());
};

}  // namespace integrations::test
