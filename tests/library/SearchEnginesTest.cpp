#include "AtomParser.h"
#include "AwaitTask.h"
#include "LocalHttpServer.h"
#include "LogCapture.h"
#include "PaperList.h"
#include "QtPrinters.h"
#include "SearchEngines.h"
#include "SearchError.h"
#include "TestMain.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

namespace {

QByteArray realData(const QString &path)
{
    QFile file(QStringLiteral(BRIVET_REALDATA_DIR "/") + path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// One server for the whole process: the shared clients read their endpoints
// once, on first use.
class SearchEnginesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testApp();
        server = new LocalHttpServer;
        qputenv("BRIVET_ARXIV_API_URL", server->url("/api/query").toEncoded());
        qputenv("BRIVET_ADS_API_URL", server->url("/v1/search/query").toEncoded());
        qputenv("BRIVET_ADS_TOKEN", "TestToken0123456789TestToken0123456789Abc");
    }
    static void TearDownTestSuite() { delete server; }

    static SearchEngine &engine(int index) { return *searchEngines().at(index); }

    static LocalHttpServer *server;
};

LocalHttpServer *SearchEnginesTest::server = nullptr;

} // namespace

TEST_F(SearchEnginesTest, TheTwoBuiltInEnginesInSidebarOrder)
{
    const auto &engines = searchEngines();
    ASSERT_EQ(engines.size(), 2);
    EXPECT_EQ(engines[0]->name(), "ArXiv");
    EXPECT_EQ(engines[0]->icon(), "stroke.line.diagonal.slash");
    EXPECT_EQ(engines[0]->id(), QUuid("80169889-bb67-4577-b477-1db120c1062d"));
    EXPECT_EQ(engines[1]->name(), "ADS");
    EXPECT_EQ(engines[1]->icon(), "text.magnifyingglass");
    EXPECT_EQ(engines[1]->id(), QUuid("46234a1b-de6a-40ea-8914-20d7d4b11541"));

    EXPECT_TRUE(isSearchEngine(engines[0]->id()));
    EXPECT_TRUE(isSearchEngine(engines[1]->id()));
    EXPECT_FALSE(isSearchEngine(QUuid()));
    EXPECT_FALSE(isSearchEngine(QUuid::createUuid()));
    const auto list = std::make_shared<PaperList>();
    EXPECT_FALSE(isSearchEngine(list->id()));
}

TEST_F(SearchEnginesTest, EveryCallerGetsTheSameEnginesEvenWhenArrivingTogether)
{
    std::vector<const QList<SearchEngine *> *> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &searchEngines(); });
    for (auto &t : threads)
        t.join();
    for (const auto *engines : seen)
        EXPECT_EQ(*engines, searchEngines());
}

TEST_F(SearchEnginesTest, RunQueryReturnsTheServedPapersMadeOnTheCallingThread)
{
    const QByteArray feed = realData("arxiv/arxivpy_2026-04_newapi_search_testing_start0_max10.xml");
    server->setResponse({.body = feed});
    LogCapture log;
    EXPECT_FALSE(engine(0).papers());

    const QList<PaperPtr> papers = awaitTask(engine(0).runQuery("  all:testing "));
    EXPECT_EQ(server->requests().last().queryItems.first().second, "  all:testing ") << "sent exactly as typed";
    EXPECT_EQ(server->requests().last().queryItems.at(1).second, "100");

    LogCapture quiet;
    ArxivActor::AtomParser parser;
    const QList<SearchRecord> expected = parser.parse(feed);
    ASSERT_EQ(papers.size(), expected.size());
    for (qsizetype i = 0; i < papers.size(); ++i) {
        const Paper &p = *papers[i];
        const SearchRecord &r = expected[i];
        EXPECT_EQ(p.id(), r.id);
        EXPECT_EQ(p.title(), r.title);
        EXPECT_EQ(p.summary(), r.summary);
        EXPECT_EQ(p.authors(), r.authors);
        EXPECT_EQ(p.published(), r.published);
        EXPECT_EQ(p.doi(), r.doi);
        EXPECT_EQ(p.url(), r.url);
        EXPECT_EQ(p.pdfURL(), r.pdfURL);
        EXPECT_EQ(p.comment(), r.comment);
        EXPECT_EQ(p.notes(), "");
        EXPECT_EQ(p.thread(), QThread::currentThread());
        EXPECT_EQ(p.modelContext(), nullptr);
    }
    EXPECT_EQ(log.lines().last(), "Brivet: Parsed 10 papers from ArXiv XML");
    EXPECT_FALSE(engine(0).papers()) << "runQuery stores nothing";
}

TEST_F(SearchEnginesTest, EnginesKeepSeparateResultsAndErrorsPassThrough)
{
    server->setResponse({.body = realData("ads/export_service_data_4_publisher_fl_all_date_comment.json")});
    LogCapture log;
    const QList<PaperPtr> ads = awaitTask(engine(1).runQuery("bibcode:x"));
    ASSERT_EQ(ads.size(), 1);
    EXPECT_EQ(ads.first()->id(), "2025romanrept..742B");
    EXPECT_EQ(server->requests().last().header("Authorization"), "Bearer TestToken0123456789TestToken0123456789Abc");
    engine(1).setPapers(ads);

    // The way the window stores results: only on success, per engine.
    server->setResponse({.status = 503, .body = "busy"});
    try {
        engine(1).setPapers(awaitTask(engine(1).runQuery("again")));
        FAIL() << "no error";
    } catch (const SearchError &e) {
        EXPECT_EQ(e.description(), "Invalid response received");
    }
    ASSERT_TRUE(engine(1).papers());
    EXPECT_EQ(*engine(1).papers(), ads);
    EXPECT_FALSE(engine(0).papers());

    server->setResponse({.body = realData("arxiv/arxivpy_2026-04_newapi_id_0000.0000_empty_total0.xml")});
    engine(0).setPapers(awaitTask(engine(0).runQuery("")));
    ASSERT_TRUE(engine(0).papers());
    EXPECT_TRUE(engine(0).papers()->isEmpty());
    EXPECT_EQ(*engine(1).papers(), ads);
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains("TestToken")) << line.toStdString();
}

TEST_F(SearchEnginesTest, OverlappingSearchesOfBothEnginesKeepTheirOwnResults)
{
    server->setResponder([](const LocalHttpServer::Request &request) {
        if (request.path == "/api/query")
            return LocalHttpServer::Response{
                .body = realData("arxiv/arxivpy_2026-04_newapi_search_testing_start0_max100.xml"), .delayMs = 200};
        return LocalHttpServer::Response{.body = realData("ads/export_service_data_4_publisher_fl_all_date_comment.json")};
    });
    LogCapture log;
    auto both = []() -> QCoro::Task<std::pair<QList<PaperPtr>, QList<PaperPtr>>> {
        auto arxiv = engine(0).runQuery("slow");
        auto ads = engine(1).runQuery("fast");
        auto adsPapers = co_await ads;
        auto arxivPapers = co_await arxiv;
        co_return std::pair(arxivPapers, adsPapers);
    };
    const auto [arxiv, ads] = awaitTask(both());
    EXPECT_EQ(arxiv.size(), 100);
    EXPECT_EQ(ads.size(), 1);
    server->setResponder({});
}
