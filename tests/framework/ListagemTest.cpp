// Listing reports of list window grids: columns as the grid shows them, the
// landscape turn and the columns left out, hidden columns, alignment, the
// company's logo.
#include "framework/U_Listagem.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Form.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridBand.h"
#include "platform/report/PreparedReport.h"
#include "tests/framework/FrameworkDatabase.h"

#include <QBuffer>
#include <QPainter>

#include <cstdlib>

namespace framework::test {
namespace {

// Fixture with a two-row ITEM table behind one open query, shared by all the grids a test builds.
// viewWith() makes a grid on a form that is never shown, CriaRelatorio() turns it into report
// bands, and the static helpers look up what those bands contain.
class Listagem : public FrameworkDatabase {
protected:
    void SetUp() override {
        FrameworkDatabase::SetUp();
        forms::testing::ensureQtApplication();
        exec("INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Vale Verde Ltda')");
        exec("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(1); END;");
        exec("CREATE TABLE ITEM (ID NUMBER(10), NOME VARCHAR2(40), PRECO NUMBER(12,2), VALIDADE DATE)");
        exec("INSERT INTO ITEM VALUES (1, 'Picanha', 1234.5, TO_DATE('15/03/2025', 'DD/MM/YYYY'))");
        // The missing date gives the listing an empty value to print.
        exec("INSERT INTO ITEM VALUES (2, 'Alcatra', 59.9, NULL)");
        query.setDatabaseName("Data_Base");
        query.sql().add("SELECT ID, NOME, PRECO, VALIDADE FROM ITEM ORDER BY ID");
        // Opened before any grid is built, so columns and reports find the fields and their types.
        query.open();
        form = std::make_unique<forms::Form>(nullptr, "F_Lista");
    }
    void TearDown() override {
        // The views on the form point to source and query, so the form goes first, while both
        // still exist.
        form.reset();
        FrameworkDatabase::TearDown();
    }

    template <class View>
    View& viewWith(std::initializer_list<std::pair<const char*, int>> columns) {
        // Not deleted here: the form is passed as owner and takes the view down with it.
        auto* view = new View(form.get(), form.get(), "View");
        view->setDataSource(&source);
        // The same field may be given twice, which also repeats the column's name; tests that do
        // so tell the columns apart by position or caption.
        for (const auto& [field, width] : columns) view->createColumn(std::string("C_") + field, field).setWidth(width);
        return *view;
    }
    // Follows the order of the band's items, so comparing the result also checks the column order.
    static std::vector<std::string> captions(const report::Band& band) {
        std::vector<std::string> out;
        for (const auto& item : band.items())
            if (auto* label = dynamic_cast<const report::Label*>(item.get())) out.push_back(label->caption());
        return out;
    }
    // Returns the first match when a field is printed twice. Throwing makes a missing column fail
    // the test with its name instead of dereferencing null.
    static const report::DataText& dataText(const report::Band& band, const std::string& field) {
        for (const auto& item : band.items())
            if (auto* text = dynamic_cast<const report::DataText*>(item.get()); text && text->fieldName() == field)
                return *text;
        throw std::logic_error("no data text on " + field);
    }
    static const report::Label& label(const report::Band& band, const std::string& caption) {
        for (const auto& item : band.items())
            if (auto* l = dynamic_cast<const report::Label*>(item.get()); l && l->caption() == caption) return *l;
        throw std::logic_error("no label " + caption);
    }
    void storeLogo() {
        // The 120 by 40 size is what the logo test later finds in the report's picture.
        QImage logo(120, 40, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "PNG");
        // The length is passed explicitly because PNG data contains zero bytes, which would end a
        // plain C string.
        exec("UPDATE ORVEX_FIS.EMPRESA SET LOGOTIPO = :L WHERE CODIGO_EMPRESA = 1",
             {{"L", db::Blob{std::string(png.constData(), std::size_t(png.size()))}}});
    }

    db::Query query{"Q_Item"};
    db::DataSource source{&query};
    std::unique_ptr<forms::Form> form;
};

// Running widths: 600 after three columns fits portrait, 800 after four does not. In landscape
// five columns take 1000, the sixth would make 1200 and is skipped, and the seventh ends at 1040,
// within 1047.
TEST_F(Listagem, WideGridTurnsLandscapeMovesFooterAndLeavesOutWhatDoesNotFit) {
    // Portrait holds 718 pixels, landscape 1047: the fourth column turns the
    // page, the sixth does not fit even then; the narrow seventh takes its place.
    auto& grid = viewWith<grid::DataGrid>(
        {{"ID", 200}, {"NOME", 200}, {"PRECO", 200}, {"VALIDADE", 200}, {"ID", 200}, {"NOME", 200}, {"PRECO", 40}});
    // Tells the fifth column from the first, as both show ID.
    grid.columns()[4]->setCaption("Sexta");
    TF_Listagem5 wide;
    // Taken before CriaRelatorio, which moves these items when the page turns.
    const int footerLefts[] = {wide.QRLabel5->left(), wide.QRSysData1->left(), wide.QRLabel6->left(),
                               wide.QRSysData2->left()};
    wide.CriaRelatorio(grid);
    EXPECT_EQ(wide.page().orientation, report::Orientation::landscape);
    EXPECT_EQ(captions(*wide.ColumnHeaderBand1),
              (std::vector<std::string>{"ID", "NOME", "PRECO", "VALIDADE", "Sexta", "PRECO"}));
    EXPECT_EQ(wide.DetailBand1->items().size(), 6u);
    // Columns are placed edge to edge: three of 200 come before it.
    EXPECT_EQ(label(*wide.ColumnHeaderBand1, "VALIDADE").left(), 600);
    // The four footer items move by the same distance, which keeps the gaps between them.
    EXPECT_EQ(wide.QRLabel5->left(), footerLefts[0] + 328);
    EXPECT_EQ(wide.QRSysData1->left(), footerLefts[1] + 328);
    EXPECT_EQ(wide.QRLabel6->left(), footerLefts[2] + 328);
    EXPECT_EQ(wide.QRSysData2->left(), footerLefts[3] + 328);
    EXPECT_EQ(wide.QRLabel4->left(), 0);  // the product's name stays
    // The shifted footer must still end inside its band, or its last item would be cut off.
    EXPECT_LE(wide.QRSysData2->left() + wide.QRSysData2->width(), wide.QRBand4->width());
    EXPECT_EQ(wide.prepare()->pageSize(), QSize(1123, 794));

    // At 400 wide nothing turns, so the footer keeps its original position.
    auto& narrow = viewWith<grid::DataGrid>({{"ID", 200}, {"NOME", 200}});
    TF_Listagem5 portrait;
    portrait.CriaRelatorio(narrow);
    EXPECT_EQ(portrait.page().orientation, report::Orientation::portrait);
    EXPECT_EQ(portrait.QRLabel5->left(), footerLefts[0]);
}

// Whether a hidden column is printed depends on both the listing class and the kind of grid.
// TF_Listagem leaves it out; TF_Listagem5 prints it for DataGrid and TableView but not for
// BandedTableView.
TEST_F(Listagem, HiddenColumnsOnlyInListagem5OfPlainGridsAndTableViews) {
    auto& grid = viewWith<grid::DataGrid>({{"ID", 60}, {"NOME", 120}, {"PRECO", 80}});
    grid.columns()[1]->setVisible(false);
    TF_Listagem older;
    older.CriaRelatorio(grid);
    EXPECT_EQ(captions(*older.ColumnHeaderBand1), (std::vector<std::string>{"ID", "PRECO"}));
    TF_Listagem5 newer;
    newer.CriaRelatorio(grid);
    EXPECT_EQ(captions(*newer.ColumnHeaderBand1), (std::vector<std::string>{"ID", "NOME", "PRECO"}));
    // The hidden column also takes up its width: 60 + 120 = 180.
    EXPECT_EQ(label(*newer.ColumnHeaderBand1, "PRECO").left(), 180);

    auto& view = viewWith<grid::TableView>({{"ID", 60}, {"NOME", 120}});
    view.columns()[1]->setVisible(false);
    TF_Listagem5 ofView;
    ofView.CriaRelatorio(view);
    EXPECT_EQ(captions(*ofView.ColumnHeaderBand1), (std::vector<std::string>{"ID", "NOME"}));

    auto* banded = new grid::BandedTableView(form.get(), form.get(), "Banded");
    banded->setDataSource(&source);
    grid::GridBand& band = banded->createBand("Band1", "Item");
    banded->createColumn("B_ID", "ID", band);
    // Hidden like the others, but here the newer listing respects it.
    banded->createColumn("B_NOME", "NOME", band).setVisible(false);
    TF_Listagem5 ofBanded;
    ofBanded.CriaRelatorio(*banded);
    EXPECT_EQ(captions(*ofBanded.ColumnHeaderBand1), (std::vector<std::string>{"ID"}));
}

// One query feeds both grids, so differences in alignment come from the listing class or the kind
// of grid and not from the data.
TEST_F(Listagem, AlignmentAndTextsFollowTheGrid) {
    auto& grid = viewWith<grid::DataGrid>({{"ID", 60}, {"NOME", 120}, {"PRECO", 80}, {"VALIDADE", 90}});
    grid.columns()[2]->setDisplayFormat(",0.00");
    // Tells the listings apart: the older one follows the column's own alignment, while the newer
    // one ignores it and prints NOME on the left.
    grid.columns()[1]->setAlignment(grid::ColumnAlignment::center);
    auto& view = viewWith<grid::TableView>({{"ID", 60}, {"NOME", 120}, {"PRECO", 80}, {"VALIDADE", 90}});
    TF_Listagem older;
    older.CriaRelatorio(grid);
    TF_Listagem5 newer;
    newer.CriaRelatorio(grid);
    TF_Listagem5 ofView;
    ofView.CriaRelatorio(view);
    using report::Alignment;
    struct Case {
        const char* field;
        Alignment older, newer, view;
    };
    const db::DataType validade = query.fieldByName("VALIDADE").dataType();
    // The expected value follows the type the query reports for the DATE column: a date with time
    // goes to the right in a table view, any other type to the left.
    const Alignment dateInView = validade == db::DataType::DateTime ? Alignment::right : Alignment::left;
    // NOME gives three different results: centered in the older listing, left in the newer one,
    // and right when the newer one prints a table view.
    const Case cases[] = {
        {"ID", Alignment::right, Alignment::right, Alignment::right},
        {"NOME", Alignment::center, Alignment::left, Alignment::right},
        {"PRECO", Alignment::right, Alignment::right, Alignment::right},
        {"VALIDADE", Alignment::left, Alignment::left, dateInView},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dataText(*older.DetailBand1, c.field).alignment(), c.older) << c.field;
        EXPECT_EQ(dataText(*newer.DetailBand1, c.field).alignment(), c.newer) << c.field;
        EXPECT_EQ(dataText(*ofView.DetailBand1, c.field).alignment(), c.view) << c.field;
    }
    // Titles: the older listing keeps them left, the newer one aligns them with the data.
    EXPECT_EQ(label(*older.ColumnHeaderBand1, "PRECO").alignment(), Alignment::left);
    EXPECT_EQ(label(*newer.ColumnHeaderBand1, "PRECO").alignment(), Alignment::right);
    EXPECT_TRUE(label(*newer.ColumnHeaderBand1, "PRECO").font().bold);
    // The texts are the grid's: its display format and separators.
    query.first();
    const report::DataText& preco = dataText(*newer.DetailBand1, "PRECO");
    // The first row's 1234.5 goes through the format ",0.00" and comes out with a point for
    // thousands and a comma for decimals.
    EXPECT_EQ(preco.textOf(query.fieldByName("PRECO")), "1.234,50");
    EXPECT_EQ(dataText(*newer.DetailBand1, "VALIDADE").textOf(query.fieldByName("VALIDADE")), "15/03/2025");
    // The report walks the grid's own query, not a copy, so printing uses the cursor the grid
    // shows.
    EXPECT_EQ(newer.dataset(), &query);
    EXPECT_FALSE(newer.QRShape1->enabled());
    EXPECT_FALSE(newer.QRShape2->enabled());
}

TEST_F(Listagem, LogoReadOnceAndEmptyPictureWithoutOne) {
    auto& grid = viewWith<grid::DataGrid>({{"ID", 60}, {"NOME", 120}});
    TF_Listagem without;
    without.CriaRelatorio(grid);
    EXPECT_EQ(without.prepare()->pageCount(), 1);
    // The flag records that the logo was looked for, not that one was found; it is true here
    // although the company has none.
    EXPECT_TRUE(without.LogoPreenchido);
    EXPECT_TRUE(without.QRImage1->empty());

    storeLogo();
    TF_Listagem5 with;
    with.CriaRelatorio(grid);
    with.prepare();
    // Stops the test here when there is no picture, as its size would then mean nothing.
    ASSERT_FALSE(with.QRImage1->empty());
    EXPECT_EQ(with.QRImage1->picture().size(), QSize(120, 40));
    // Read once: a later change of the company's logo is not seen by this report.
    exec("UPDATE ORVEX_FIS.EMPRESA SET LOGOTIPO = NULL");
    // The column is NULL by now, so a second reading would empty the picture.
    with.prepare();
    EXPECT_FALSE(with.QRImage1->empty());

    // A failure reading the logo prints an empty picture as well.
    storeLogo();
    // Set only after storeLogo(), whose UPDATE also contains LOGOTIPO and would fail as well.
    session->failOn = "LOGOTIPO";
    TF_Listagem5 failing;
    failing.CriaRelatorio(grid);
    // The report must still come out; only the picture is missing.
    EXPECT_EQ(failing.prepare()->pageCount(), 1);
    EXPECT_TRUE(failing.QRImage1->empty());
    session->failOn.clear();

    TF_Listagem5 switchedOff;
    // With the image disabled the logo is not looked up at all, so the flag stays false after
    // prepare().
    switchedOff.QRImage1->setEnabled(false);
    switchedOff.prepare();
    EXPECT_FALSE(switchedOff.LogoPreenchido);
}

TEST_F(Listagem, ListingDrawnAsPdfAndPictures) {
    const char* dir = std::getenv("ORVEX_SCREENS");
    // The test only produces files to look at, so without a folder it is reported as skipped, not
    // passed.
    if (!dir) GTEST_SKIP() << "ORVEX_SCREENS not set";
    storeLogo();
    // Adds 88 rows to the two of the fixture, so the listing has 90 lines. Prices follow the
    // number: item 3 costs 21.75.
    for (int id = 3; id <= 90; ++id)
        exec("INSERT INTO ITEM VALUES (" + std::to_string(id) + ", 'Corte " + std::to_string(id) + "', " +
             std::to_string(id * 7.25) + ", TO_DATE('15/03/2025', 'DD/MM/YYYY'))");
    // Reopened because the query was read before these rows existed.
    query.close();
    query.open();
    // The first four columns take 640, the fifth makes 840 and turns the page to landscape, and
    // the last would reach 1140, beyond 1047, so it is left out of the pictures.
    auto& grid = viewWith<grid::DataGrid>(
        {{"ID", 60}, {"NOME", 260}, {"PRECO", 120}, {"VALIDADE", 200}, {"NOME", 200}, {"PRECO", 300}});
    grid.columns()[2]->setDisplayFormat(",0.00");
    TF_Listagem5 listing;
    listing.CriaRelatorio(grid);
    listing.QRLabel1->setCaption("Listagem Itens");
    // A fixed print time keeps the pages the same from run to run.
    listing.setPrintedAt(QDateTime(QDate(2025, 3, 14), QTime(10, 15)));
    const auto pages = listing.prepare();
    pages->writePdf(std::string(dir) + "/TF_Listagem5.pdf");
    // Pages are counted from 0, file names from 1.
    for (int page = 0; page < pages->pageCount(); ++page)
        pages->pageImage(page).save(
            QString::fromStdString(std::string(dir) + "/TF_Listagem5_p" + std::to_string(page + 1) + ".png"));
}

}  // namespace
}  // namespace framework::test
