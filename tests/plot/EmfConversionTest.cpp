#include "EmfTestPicture.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

namespace {
struct Svg {
    std::map<QString, int> elements; // element name -> count
    QStringList texts;
    double width = 0, height = 0;
};

Svg ParseSvg(const QByteArray& xml) {
    Svg svg;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = r.name().toString();
        ++svg.elements[name];
        if (name == "svg") {
            svg.width = r.attributes().value("width").toDouble();
            svg.height = r.attributes().value("height").toDouble();
        }
        if (name == "text") svg.texts << r.readElementText();
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return svg;
}

// The known picture, converted by an independent EMF reader, holds what was drawn.
TEST(EmfConversion, ConvertedDrawingHoldsTheShapes) {
    const QString converter = QStandardPaths::findExecutable("emf2svg-conv");
    if (converter.isEmpty())
        GTEST_SKIP() << "emf2svg-conv is not installed (Debian package emf2svg): the EMF is not "
                        "checked by conversion";
    TempDir dir;
    const std::string emf = dir.file("picture.emf"), svgPath = dir.file("picture.svg");
    WriteWholeFile(emf, PaintEmf(300, 200, DrawKnownPicture).toStdString());
    QProcess run;
    run.start(converter,
              {"-i", QString::fromStdString(emf), "-o", QString::fromStdString(svgPath)});
    ASSERT_TRUE(run.waitForFinished(30000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const Svg svg = ParseSvg(QByteArray::fromStdString(ReadWholeFile(svgPath)));

    EXPECT_NEAR(svg.width, 300, 1);
    EXPECT_NEAR(svg.height, 200, 1);
    EXPECT_EQ(svg.elements.at("ellipse"), 5);
    EXPECT_EQ(svg.elements.at("rect"), 3);
    EXPECT_EQ(svg.elements.at("image"), 1);
    // Eleven lines, the polyline, the turned rectangle and the curve.
    EXPECT_EQ(svg.elements.at("path"), 14);
    EXPECT_EQ(svg.texts, (QStringList{"Gorilla gorilla", "Pan troglodytes"}));
}
} // namespace
