// Whether a weighing may be used for a load, on the demo database's
// weighings (one of each kind) and loads.
#include "dbutil/U_Global_Library.h"
#include "erp/demo/DemoData.h"
#include "tests/dbutil/DbutilDatabase.h"

#include <gtest/gtest.h>

namespace {

class ValidaPesagemChecks : public dbutil::test::DbutilDatabase {
protected:
    void SetUp() override {
        erp::registerPackages();
        auto owner = oracle::openOwner(":memory:");
        erp::demo::createDemoDatabase(*owner, "role", "user");
        session = std::make_unique<dbutil::test::RecordingSession>(std::move(owner));
        database.setHandle(session.get());
    }
};

const std::string kNaoCadastrada = "A Pesagem informada não está cadastrada!\r\n";
const std::string kAntiga =
    "A Pesagem informada foi criada a mais de 3 dias e não pode ser utilizada! Efetue uma nova pesagem!\r\n";
const std::string kCancelada = "Esta Pesagem está cancelada!\r\n";
const std::string kSemTara = "Esta Pesagem não possui a tara informada!\r\n";
const std::string kCategoria =
    "A categoria desta Pesagem não está configurada para estar disponível no Fechamento de Expedição! Verifique!";
std::string relacionada(int load) {
    return "A Pesagem informada já está relacionada ao Romaneio: " + std::to_string(load) + ". Verifique!\r\n";
}

TEST_F(ValidaPesagemChecks, EachDemoWeighingGivesItsMessages) {
    // Demo weighings: 1 fit, 2 five days old, 3 cancelled without tare, 4 without
    // tare, 5 of a category not offered at dispatch closing, 6 on load 2.
    const struct {
        double weighing, load;
        std::string expected;
    } cases[] = {
        {1, 5, ""},       {99, 5, kNaoCadastrada}, {2, 5, kAntiga},        {3, 5, kCancelada + kSemTara},
        {4, 5, kSemTara}, {5, 5, kCategoria},      {6, 5, relacionada(2)}, {6, 2, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidaPesagem(c.weighing, c.load), c.expected) << c.weighing;
}

TEST_F(ValidaPesagemChecks, ACancelledWeighingOnAnotherLoadStopsBeforeTheTare) {
    exec("UPDATE ORVEX_VEN.ROMANEIO SET ID_PESAGEM = 3 WHERE SEQUENCIAL_ROMANEIO = 3");
    EXPECT_EQ(ValidaPesagem(3, 5), kCancelada + relacionada(3));
}

TEST_F(ValidaPesagemChecks, MasterAndTransshipmentLoadsShareTheirWeighing) {
    // Load 7 is a transshipment load of load 2, which holds weighing 6.
    exec("UPDATE ORVEX_VEN.ROMANEIO SET SEQUENCIAL_ROMANEIO_MESTRE = 2 WHERE SEQUENCIAL_ROMANEIO = 7");
    EXPECT_EQ(ValidaPesagem(6, 7), "");
    // Weighing 1 on load 7: its master, load 2, may use it too.
    exec("UPDATE ORVEX_VEN.ROMANEIO SET ID_PESAGEM = 1 WHERE SEQUENCIAL_ROMANEIO = 7");
    EXPECT_EQ(ValidaPesagem(1, 2), "");
    EXPECT_EQ(ValidaPesagem(1, 5), relacionada(7));
}

TEST_F(ValidaPesagemChecks, CompanyParametersAllowSharedWeighingsAndAnyCategory) {
    // Company 2 allows one weighing on several loads and closes dispatch without the scale.
    exec("UPDATE ORVEX_PEC.PESAGEM SET CODIGO_EMPRESA = 2 WHERE ID_PESAGEM IN (5, 6)");
    EXPECT_EQ(ValidaPesagem(6, 9), "");
    EXPECT_EQ(ValidaPesagem(5, 9), "");
}

TEST_F(ValidaPesagemChecks, WeighingsFromThreeDaysAgoToTheEndOfTodayCount) {
    const struct {
        const char* created;
        std::string expected;
    } cases[] = {
        {"TRUNC(SYSDATE) + 0.999", ""},        {"TRUNC(SYSDATE)", ""},          {"TRUNC(SYSDATE) - 3", ""},
        {"TRUNC(SYSDATE) - 3.00002", kAntiga}, {"TRUNC(SYSDATE) + 1", kAntiga},
    };
    for (const auto& c : cases) {
        exec(std::string("UPDATE ORVEX_PEC.PESAGEM SET DATA_CRIACAO = ") + c.created + " WHERE ID_PESAGEM = 1");
        EXPECT_EQ(ValidaPesagem(1, 5), c.expected) << c.created;
    }
}

}  // namespace
