#pragma once
// The base layout of listing reports: A4 portrait with 10 mm margins, a page
// header with the company's logo and the report's title on the right, a
// separator line under it, and a page footer with the product's name, the
// print date ("Emissão:") and the page number ("Página:") above a separator.
// The logo is read once, before the report prints, from the company's record;
// a company without one (or a failure reading it) prints an empty picture.
#include "platform/report/Report.h"

class TF_Relatorio_Default : public report::Report {
public:
    TF_Relatorio_Default();

    // Reads the logo when the picture is enabled and not filled yet.
    void QuickRepBeforePrint(report::Report& sender);

    report::Band* QRBand2;  // page header
    report::Image* QRImage1;  // the logo
    report::Label* QRLabel1;  // the title, right-aligned
    report::Line* QRShape1;  // separator under the header
    report::Band* QRBand4;  // page footer
    report::Line* QRShape2;  // separator over the footer
    report::Label* QRLabel4;  // the product's name
    report::Label* QRLabel5;  // "Emissão:"
    report::SystemData* QRSysData1;  // print date and time
    report::Label* QRLabel6;  // "Página:"
    report::SystemData* QRSysData2;  // page number

    // The logo picture was filled (with the logo or left empty).
    bool LogoPreenchido = false;

protected:
    void PreencheLogotipo();
};

// The same layout; the logo is also filled before the page header prints.
class TF_Relatorio_Default5 : public TF_Relatorio_Default {
public:
    TF_Relatorio_Default5();
    void QRBand2BeforePrint(report::Band& sender, bool& print);
};
