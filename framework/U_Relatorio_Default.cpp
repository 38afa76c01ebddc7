/*
 * Builds the page header and footer shared by listing reports and loads the company's logo when
 * printing starts. The constructors create the items and hook the events; the report's event and,
 * in TF_Relatorio_Default5, the header band's event both lead to PreencheLogotipo, whose flag lets
 * only the first effective call read the logo.
 */
#include "framework/U_Relatorio_Default.h"

#include "dbutil/U_Global_Library.h"

#include <QImage>

TF_Relatorio_Default::TF_Relatorio_Default() {
    setTitle("Visualização");
    page().setMargins(10, 10, 10, 10);
    setFirstPageHeader(true);
    setLastPageFooter(true);

    QRBand2 = &addBand(report::BandKind::pageHeader, "QRBand2");
    QRBand2->setHeight(64);
    const int width = QRBand2->width();
    QRImage1 = &QRBand2->add<report::Image>("QRImage1");
    QRImage1->setBounds(0, 0, 168, 56);
    QRImage1->setStretch(true);
    QRLabel1 = &QRBand2->add<report::Label>("QRLabel1", "Título do Relatório");
    // Starts 8 after the picture's 168 and takes the rest: in a band 718 wide, 718 - 176 = 542.
    QRLabel1->setBounds(176, 18, width - 176, 24);
    QRLabel1->setAlignment(report::Alignment::right);
    QRLabel1->setFont(report::Font::points(14, true));
    QRShape1 = &QRBand2->add<report::Line>("QRShape1");
    QRShape1->setBounds(0, 58, width, 4);
    QRShape1->setPenWidth(2);

    QRBand4 = &addBand(report::BandKind::pageFooter, "QRBand4");
    QRBand4->setHeight(26);
    QRShape2 = &QRBand4->add<report::Line>("QRShape2");
    QRShape2->setBounds(0, 0, width, 4);
    const report::Font small = report::Font::points(8);
    QRLabel4 = &QRBand4->add<report::Label>("QRLabel4", "ORVEX ERP");
    QRLabel4->setBounds(0, 7, 240, 15);
    QRLabel4->setFont(report::Font::points(8, true));
    QRLabel5 = &QRBand4->add<report::Label>("QRLabel5", "Emissão:");
    QRLabel5->setBounds(404, 7, 52, 15);
    QRLabel5->setFont(small);
    QRSysData1 = &QRBand4->add<report::SystemData>("QRSysData1", report::SystemData::Kind::dateTime);
    QRSysData1->setBounds(458, 7, 130, 15);
    QRSysData1->setFont(small);
    QRLabel6 = &QRBand4->add<report::Label>("QRLabel6", "Página:");
    QRLabel6->setBounds(610, 7, 50, 15);
    QRLabel6->setFont(small);
    QRSysData2 = &QRBand4->add<report::SystemData>("QRSysData2", report::SystemData::Kind::pageNumber);
    QRSysData2->setBounds(662, 7, 56, 15);
    QRSysData2->setFont(small);

    onBeforePrint = [this](report::Report& sender) { QuickRepBeforePrint(sender); };
}

// The flag is set before the read, so a company without a logo, or a failed read, is not tried
// again on every page header. A disabled picture returns without setting it, so enabling the
// picture later still loads the logo.
void TF_Relatorio_Default::PreencheLogotipo() {
    if (!QRImage1->enabled() || LogoPreenchido) return;
    LogoPreenchido = true;
    try {
        if (std::unique_ptr<QImage> logo = RetornaLogotipoEmpresa()) QRImage1->setPicture(*logo);
    } catch (const std::exception&) {
        // A logo that cannot be read leaves the picture empty.
    }
}

void TF_Relatorio_Default::QuickRepBeforePrint(report::Report&) { PreencheLogotipo(); }

TF_Relatorio_Default5::TF_Relatorio_Default5() {
    // The base constructor has already created QRBand2. Its report event stays hooked as well.
    QRBand2->onBeforePrint = [this](report::Band& sender, bool& print) { QRBand2BeforePrint(sender, print); };
}

// The print argument is left as it came, so this handler does not decide whether the header
// prints.
void TF_Relatorio_Default5::QRBand2BeforePrint(report::Band&, bool&) { PreencheLogotipo(); }
