// velmora-cli report and run --report: the figures of a hand-made result, the
// embedded pictures, the input files' checksums, and refusals that write nothing.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <filesystem>

#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

// Checks the report command, and run with --report, by searching the written HTML or PDF for
// expected pieces of text. Most expectations rest on one small project folder whose result grid is
// written by hand, so the figures can be worked out on paper without running an engine. Each test
// builds that folder afresh, and some rewrite the project file or add a coordinate system before
// calling the command. The searches include markup around the values, so a change to the report's
// table layout needs matching changes here.
const std::filesystem::path example_prj =
    std::filesystem::path(VELMORA_SOURCE_DIR) / "examples/alpine/dem.prj";

// A 3 x 3 DEM of 10 m cells sloping to the south, one source on the top row,
// and a velocity result written by hand: valid 4 1 3 2 7 10.
struct report_folder {
    temp_dir dir;
    std::string project;
    report_folder() {
        // All three grids share this header, which keeps them on the same area and cell size.
        const std::string head =
            "ncols 3\nnrows 3\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value -9999\n";
        dir.write("dem.asc", head + "30 30 30\n20 20 20\n10 10 10\n");
        dir.write("src.asc", head + "-9999 0 -9999\n-9999 -9999 -9999\n-9999 -9999 -9999\n");
        // Two cells are -9999 and the middle one is -1; neither value counts as reached, which
        // leaves six of the nine cells.
        dir.write("out.asc", head + "4 -9999 1\n3 -1 2\n7 10 -9999\n");
        project = dir.write("p.prc",
                            "Comment:\tHand-made result\nDTM_filename:\tdem.asc\n"
                            "Source_point_file_name:\tsrc.asc\nOutput_file:\tout.asc\nMethod:\t3\n"
                            "Angle_option:\t0\nUse_all_values:\t1\nCone_angle:\t30.0\n"
                            "Mean_bloc_mass:\t0.0\nSpeed_factor:\t1.0\nValue_method:\t0\n");
    }
};

// Works out the expected digest from the raw file bytes, as lower-case hex, the form the report
// has to print.
std::string sha256_of(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

TEST(ReportSubcommand, HtmlHoldsTheHandWorkedFiguresAndItsPictures) {
    report_folder f;
    const std::string html_path = f.dir.file("r.html");
    const cli_result r = run_cli({"report", f.project, html_path, "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string html = read_bytes(html_path);
    // The percentiles interpolate between sorted values 1 2 3 4 7 10 at rank p * (n - 1), counted
    // from zero. For 95 % that is 0.95 * 5 = 4.75, three quarters of the way from 7 to 10; for the
    // median it is 2.5, halfway between 3 and 4.
    for (const char* part : {
             "<td>6</td>",                            // cells reached
             "600 m\u00b2 = 0.06 ha",                 // 6 cells of 100 m2
             "Minimum</th><td>1.00 m/s",              //
             "Median</th><td>3.50 m/s",               // (3 + 4) / 2
             "95th percentile</th><td>9.25 m/s",      // 7 + 0.75 * (10 - 7)
             "Maximum</th><td>10.00 m/s",             //
             "Cone slope</th><td>30.00\u00b0",        //
             "<td>3 \u00d7 3</td><td>10.000 m</td>",  // size in cells and cell size
             "not a trajectory", "upper bounds",      // the caveats
         })
        EXPECT_NE(html.find(part), std::string::npos) << part;
    EXPECT_NE(html.find(sha256_of(read_bytes(f.dir.file("dem.asc")))), std::string::npos);
    EXPECT_NE(html.find(sha256_of(read_bytes(f.dir.file("out.asc")))), std::string::npos);
    // Self-contained: the map and the histogram are inside the file.
    std::size_t pictures = 0;
    // Searching again from at + 1 moves past the current match; from at itself the loop would find
    // the same picture forever.
    for (std::size_t at = html.find("src=\"data:image/png;base64,"); at != std::string::npos;
         at = html.find("src=\"data:image/png;base64,", at + 1))
        ++pictures;
    EXPECT_EQ(pictures, 2u);
    EXPECT_EQ(html.find("src=\"http"), std::string::npos);
}

TEST(ReportSubcommand, AProjectCommentStaysTextInTheHtml) {
    struct comment_case {
        std::string comment, written;
    };
    // Only the first element names its type: that is enough to deduce the list's element type, and
    // the others can be bare braces.
    for (const comment_case& k : {comment_case{"Sion & Sierre", "Sion &amp; Sierre"},
                                  {"</title><script>alert(1)</script>",
                                   "&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
                                  {"\"quoted\" <b>", "&quot;quoted&quot; &lt;b&gt;"}}) {
        report_folder f;
        std::string project = read_bytes(f.project);
        // 16 is the length of "Hand-made result", so the fixture's comment and this number must
        // change together. If the text were not found, replace would throw std::out_of_range.
        project.replace(project.find("Hand-made result"), 16, k.comment);
        // Written under the fixture's own file name, so f.project now leads to the changed
        // comment.
        f.dir.write("p.prc", project);
        const std::string html_path = f.dir.file("r.html");
        const cli_result r = run_cli({"report", f.project, html_path, "--quiet"});
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string html = read_bytes(html_path);
        // This holds for the whole page, so a script element in the report's own markup would fail
        // here as well.
        EXPECT_EQ(html.find("<script"), std::string::npos) << k.comment;
        // The raw comment must not appear anywhere, while the title check below shows that it was
        // escaped and not dropped.
        EXPECT_EQ(html.find(k.comment), std::string::npos) << k.comment;
        EXPECT_NE(html.find("<title>VELMORA report: " + k.written + "</title>"), std::string::npos)
            << k.comment;
    }
}

TEST(ReportSubcommand, APdfReportEmbedsItsPicturesLosslessly) {
    report_folder f;
    const cli_result r = run_cli({"report", f.project, f.dir.file("r.pdf"), "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string pdf = read_bytes(f.dir.file("r.pdf"));
    // The map and the histogram: pictures of their own, neither as JPEG.
    std::size_t pictures = 0;
    // The dictionaries of a PDF's image objects are plain text, so the file can be searched
    // without a parser. The spacing in the key has to match what the PDF writer puts out.
    for (std::size_t at = pdf.find("/Subtype /Image"); at != std::string::npos;
         at = pdf.find("/Subtype /Image", at + 1))
        ++pictures;
    // A lower bound, because a PDF can also store a picture's transparency mask as an image object
    // of its own.
    EXPECT_GE(pictures, 2u);
    // DCTDecode is PDF's filter for JPEG data, FlateDecode its lossless zlib one.
    EXPECT_EQ(pdf.find("/DCTDecode"), std::string::npos);
    EXPECT_NE(pdf.find("/FlateDecode"), std::string::npos);
}

TEST(ReportSubcommand, PdfAndRunReport) {
    report_folder f;
    const cli_result pdf = run_cli({"report", f.project, f.dir.file("r.pdf")});
    ASSERT_EQ(pdf.code, 0) << pdf.err;
    // Every PDF file starts with this signature, so an HTML page under a .pdf name would fail.
    EXPECT_EQ(read_bytes(f.dir.file("r.pdf")).substr(0, 5), "%PDF-");

    // The run replaces the hand-made out.asc, so the figures worked out for it are not expected
    // here. Engine and thread count are given explicitly to make their table rows predictable; the
    // run time varies, so only its label is checked.
    const cli_result run = run_cli({"run", f.project, "--quiet", "--threads", "2", "--engine",
                                    "reference", "--report", f.dir.file("run.html")});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string html = read_bytes(f.dir.file("run.html"));
    EXPECT_NE(html.find("Engine</th><td>reference"), std::string::npos);
    EXPECT_NE(html.find("Threads</th><td>2</td>"), std::string::npos);
    EXPECT_NE(html.find("Run time</th><td>"), std::string::npos);
}

TEST(ReportSubcommand, CoordinateSystemsAndTheLineOfSight) {
    report_folder f;
    // The DEM names its system; the result names none.
    std::filesystem::copy_file(example_prj, f.dir.path() / "dem.prj");
    // Kept unchanged, because the second half writes it back to get a project without the line of
    // sight options.
    std::string text = read_bytes(f.project);
    f.dir.write("p.prc", text + "Line_of_sight:\t1\nLine_of_sight_tolerance:\t2.5\n");
    const std::string html_path = f.dir.file("r.html");
    const cli_result r = run_cli({"report", f.project, html_path, "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string html = read_bytes(html_path);
    EXPECT_NE(html.find("dem.asc</td><td>3 \u00d7 3</td><td>10.000 m</td><td>CH1903+ / LV95 "
                        "(EPSG:2056)</td>"),
              std::string::npos);
    EXPECT_NE(html.find("out.asc</td><td>3 \u00d7 3</td><td>10.000 m</td><td>not given in the "
                        "file</td>"),
              std::string::npos);
    EXPECT_NE(html.find("Line of sight</th><td>on"), std::string::npos);
    // The project says 2.5 and the report prints two decimals.
    EXPECT_NE(html.find("tolerance of 2.50 m"), std::string::npos);

    // Without the option the report says nothing of it.
    f.dir.write("p.prc", text);
    // Goes to the same HTML path, so the text searched next is there only if the new report
    // replaced the old one.
    ASSERT_EQ(run_cli({"report", f.project, html_path, "--quiet"}).code, 0);
    EXPECT_EQ(read_bytes(html_path).find("Line of sight"), std::string::npos);
}

TEST(ReportSubcommand, RefusalsWriteNothing) {
    report_folder f;
    // The fixture has already written a result, so its mere existence would prove nothing; its
    // bytes have to be compared.
    const std::string result_before = read_bytes(f.dir.file("out.asc"));
    struct bad_case {
        std::vector<std::string> args;
        std::string message;
    };
    // The first two cases fail on the file ending, once for each command. The third has a valid
    // ending but names a folder that was never created, so it gets as far as writing and gives a
    // different message.
    const bad_case cases[] = {
        {{"report", f.project, f.dir.file("r.txt")}, "must end in .html or .pdf"},
        {{"run", f.project, "--report", f.dir.file("r.doc")}, "must end in .html or .pdf"},
        {{"report", f.project, f.dir.file("no/r.html")}, "could not be written"},
    };
    for (const bad_case& k : cases) {
        const cli_result r = run_cli(k.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(k.message), std::string::npos) << r.err;
    }
    // The refused run did not even start: its result is as it was.
    EXPECT_EQ(read_bytes(f.dir.file("out.asc")), result_before);
    // Neither name exists in the fixture, so finding one would mean that a refused command had
    // created it.
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("r.txt")));
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("r.doc")));
}

}  // namespace
