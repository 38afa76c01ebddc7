// Page pictures played back onto images match the same bands drawn straight
// onto an image: rules drawn after many clipped texts stay whole and crisp.
#include "platform/report/PreparedReport.h"
#include "tests/platform/report/ReportFixture.h"

#include <QPainter>

namespace report::test {
namespace {

// Draws every page straight onto an image of the sheet, without smoothing.
class ImageSink : public PageSink {
public:
    explicit ImageSink(QSize size) : size_(size) {}
    QPainter& beginPage() override {
        images_.emplace_back(size_, QImage::Format_RGB32);
        images_.back().fill(Qt::white);
        painter_.begin(&images_.back());
        return painter_;
    }
    void endPage() override { painter_.end(); }
    const std::vector<QImage>& images() const { return images_; }

private:
    QSize size_;
    std::vector<QImage> images_;
    QPainter painter_;
};

class PagePicture : public ReportFixture {
protected:
    // A band of many small texts clipped to their boxes, then rules and a frame.
    void build() {
        Band& band = report.addBand(BandKind::title, "slip");
        band.setHeight(300);
        for (int index = 0; index < 50; ++index) {
            Label& text = band.add<Label>("t" + std::to_string(index), "Texto longo que não cabe na caixa");
            text.setBounds((index % 5) * 140, (index / 5) * 20, 60, 14);
        }
        band.add<Memo>("memo").setText("Uma linha\nOutra linha");
        band.findItem("memo")->setBounds(0, 205, 200, 14);
        band.add<Line>("rule").setBounds(0, 220, 700, 1);
        band.add<Line>("bar", Line::Shape::vertical).setBounds(350, 230, 1, 40);
        band.add<Line>("frame", Line::Shape::rectangle).setBounds(10, 240, 200, 40);
    }
    // Pixels darker than `below` in an area.
    static int darkIn(const QImage& image, const QRect& area, int below = 64) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < below) ++count;
        return count;
    }
    struct Rule {
        const char* name;
        QRect area;  // where the rule lies on the page, one pixel wide
    };
    std::vector<Rule> rules() const {
        const QPoint origin = report.page().printableRect().topLeft();
        return {
            {"rule", QRect(origin + QPoint(0, 220), QSize(700, 1))},
            {"bar", QRect(origin + QPoint(350, 230), QSize(1, 40))},
            {"frame top", QRect(origin + QPoint(10, 240), QSize(200, 1))},
            {"frame left", QRect(origin + QPoint(10, 240), QSize(1, 40))},
        };
    }
    static QRect scaled(const QRect& area, int scale) { return QRect(area.topLeft() * scale, area.size() * scale); }
    // Places along a rule (its area `scale` times larger) where neither the
    // rule's pixels nor their neighbours across it show ink; its very ends,
    // which smoothing may leave light, aside.
    static int gapsAlong(const QImage& image, const QRect& rule, int scale) {
        const bool across = rule.height() == 1;
        const QRect area =
            scaled(rule, scale).adjusted(across ? 0 : -1, across ? -1 : 0, across ? 0 : 1, across ? 1 : 0);
        int gaps = 0;
        const int length = across ? area.width() : area.height();
        const int thickness = across ? area.height() : area.width();
        for (int along = 1; along < length - 1; ++along) {
            bool inked = false;
            for (int side = 0; side < thickness && !inked; ++side) {
                const QPoint at = across ? QPoint(area.left() + along, area.top() + side)
                                         : QPoint(area.left() + side, area.top() + along);
                inked = qGray(image.pixel(at)) < 160;
            }
            if (!inked) ++gaps;
        }
        return gaps;
    }
};

TEST_F(PagePicture, RulesDrawnAfterClippedTextsArePlayedBack) {
    build();
    const auto pages = report.prepare();
    const QPoint origin = report.page().printableRect().topLeft();
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const QImage played = pages->pageImage(0, scale);
        for (const Rule& rule : rules()) {
            SCOPED_TRACE(rule.name);
            EXPECT_EQ(gapsAlong(played, rule.area, scale), 0);
        }
        // Texts stay inside their boxes, and still print.
        EXPECT_EQ(darkIn(played, scaled(QRect(origin + QPoint(62, 0), QSize(70, 200)), scale), 160), 0);
        EXPECT_GT(darkIn(played, scaled(QRect(origin, QSize(60, 14)), scale)), 0);
    }
}

TEST_F(PagePicture, OnePixelRulesAreWholeBlackPixelsAsWhenDrawnStraight) {
    build();
    ImageSink sink(report.page().pagePixels());
    report.render(sink);
    ASSERT_EQ(sink.images().size(), 1u);
    const QImage direct = sink.images()[0];
    const QImage played = report.prepare()->pageImage(0);
    for (const Rule& rule : rules()) {
        SCOPED_TRACE(rule.name);
        const int length = rule.area.width() * rule.area.height();
        EXPECT_EQ(darkIn(direct, rule.area), length);
        EXPECT_EQ(darkIn(played, rule.area), length);
        // Not smoothed over into the next row or column.
        const QRect next = rule.area.translated(rule.area.height() == 1 ? QPoint(0, 1) : QPoint(1, 0));
        const QRect before = rule.area.translated(rule.area.height() == 1 ? QPoint(0, -1) : QPoint(-1, 0));
        EXPECT_EQ(darkIn(played, next, 250), darkIn(direct, next, 250));
        EXPECT_EQ(darkIn(played, before, 250), darkIn(direct, before, 250));
    }
}

TEST_F(PagePicture, AccentsOfCapitalsAreDrawnAboveTheirBox) {
    // The same word with and without its accents, each at the top of a box.
    Band& band = report.addBand(BandKind::title, "accents");
    band.setHeight(60);
    for (const auto& [name, text, top] :
         {std::tuple{"plain", "EMPORIO PARANA", 10}, {"accented", "EMPÓRIO PARANÁ", 40}}) {
        Label& label = band.add<Label>(name, text);
        label.setBounds(0, top, 200, 14);
        label.setFont(Font::pixels(10));
    }
    const QImage page = report.prepare()->pageImage(0);
    const QPoint origin = report.page().printableRect().topLeft();
    const QRect plain(origin + QPoint(0, 10 - 3), QSize(200, 3));
    const QRect accented(origin + QPoint(0, 40 - 3), QSize(200, 3));
    EXPECT_EQ(darkIn(page, plain, 200), 0);
    EXPECT_GT(darkIn(page, accented, 200), 0) << "the accents rise above the box and must still print";
}

}  // namespace
}  // namespace report::test
