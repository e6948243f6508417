#include "AppView.h"
#include "EnvironmentVariable.h"
#include "ErrorAlertPresenter.h"
#include "PaperList.h"
#include "RealData.h"
#include "SearchEngines.h"
#include "SearchField.h"
#include "ViewTestSupport.h"

#include <QMessageBox>
#include <QSignalSpy>

namespace {

const QByteArray emptyFeed = "<feed xmlns='http://www.w3.org/2005/Atom'/>";
const QByteArray tenPapers = realData("arxiv/arxivpy_2026-04_newapi_search_testing_start0_max10.xml");

// One server for the process: the shared clients read their endpoints once.
class SearchTest : public BrivetAppTest {
protected:
    static void SetUpTestSuite()
    {
        server = new LocalHttpServer;
        arxivURL.emplace("BRIVET_ARXIV_API_URL", server->url("/api/query").toEncoded());
        adsURL.emplace("BRIVET_ADS_API_URL", server->url("/v1/search/query").toEncoded());
        adsToken.emplace("BRIVET_ADS_TOKEN", "TestTokenForTheViews");
    }
    static void TearDownTestSuite()
    {
        arxivURL.reset();
        adsURL.reset();
        adsToken.reset();
        delete server;
        server = nullptr;
    }
    static inline std::optional<EnvironmentVariable> arxivURL, adsURL, adsToken;

    SearchTest()
    {
        for (SearchEngine *engine : searchEngines())
            engine->setPapers(std::nullopt);
        server->setResponder({});
        server->setResponse({.body = tenPapers});
    }

    static SearchEngine &arxiv() { return *searchEngines().at(0); }
    static SearchEngine &ads() { return *searchEngines().at(1); }
    // Requests of this test; the server lives as long as the process.
    qsizetype requests() const { return server->requests().size() - requestsBefore; }

    // Types the text and presses Return, as a user does.
    void submit(const QString &text)
    {
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void waitForSearches()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->runningSearches() == 0; }, 10000));
    }
    QMessageBox *alert() const { return window->alertPresenter()->alertBox(); }

    static inline LocalHttpServer *server = nullptr;
    const qsizetype requestsBefore = server->requests().size();
    MainWindow *window = openWindow();
    AppView *view = window->appView();
    SearchField *field = view->searchField();
    AppState &state = app->appState();
};

} // namespace

TEST_F(SearchTest, NothingIsSentWithoutAnEngineSelected)
{
    auto list = std::make_shared<PaperList>("Reading", QList<Paper *>{});
    app->modelContext().insert(list);
    QSignalSpy results(&state, &AppState::newResultsChanged);
    for (const std::optional<QUuid> &selection : {std::optional<QUuid>(), std::optional(list->id()),
                                                  std::optional(QUuid::createUuid())}) {
        state.setSelectedListId(selection);
        submit("anything");
        EXPECT_FALSE(field->isBusy());
        QTest::qWait(50);
        EXPECT_EQ(requests(), 0);
        EXPECT_FALSE(alert());
    }
    EXPECT_EQ(results.count(), 0);
    EXPECT_FALSE(arxiv().papers() || ads().papers());
}

TEST_F(SearchTest, TheTextGoesToTheSelectedEngineAsTypedAndItsResultsAreStored)
{
    state.setSelectedListId(arxivEngineId());
    QSignalSpy results(&state, &AppState::newResultsChanged);
    for (const QString &text : {QString(), QStringLiteral("  ti:\"dark matter\" ")}) {
        submit(text);
        waitForSearches();
        EXPECT_EQ(server->requests().last().path, "/api/query");
        EXPECT_EQ(server->requests().last().queryItems.first(), std::pair(QStringLiteral("search_query"), text));
    }
    ASSERT_TRUE(arxiv().papers());
    EXPECT_EQ(arxiv().papers()->size(), 10);
    EXPECT_FALSE(ads().papers()) << "the other engine keeps its own results";
    // Each search made new paper objects, so the marker changed each time.
    EXPECT_EQ(results.count(), 2);
    EXPECT_EQ(field->text(), QStringLiteral("  ti:\"dark matter\" ")) << "the field keeps its text";
    EXPECT_FALSE(alert());
}

TEST_F(SearchTest, NoResultsTwiceChangeTheMarkerOnce)
{
    server->setResponse({.body = emptyFeed});
    state.setSelectedListId(arxivEngineId());
    QSignalSpy results(&state, &AppState::newResultsChanged);
    submit("nothing");
    waitForSearches();
    ASSERT_TRUE(arxiv().papers());
    EXPECT_TRUE(arxiv().papers()->isEmpty());
    submit("nothing again");
    waitForSearches();
    EXPECT_EQ(requests(), 2);
    EXPECT_EQ(results.count(), 1);
}

TEST_F(SearchTest, AFailureShowsTheAlertAndKeepsTheEarlierResults)
{
    state.setSelectedListId(adsEngineId());
    server->setResponse({.body = realData("ads/export_service_data_4_publisher_fl_all_date_comment.json")});
    submit("star");
    waitForSearches();
    ASSERT_TRUE(ads().papers());
    const QList<PaperPtr> earlier = *ads().papers();
    const auto marker = state.newResults();
    EXPECT_EQ(server->requests().last().header("Authorization"), "Bearer TestTokenForTheViews");

    server->setResponse({.status = 500, .body = "oops"});
    submit("star");
    waitForSearches();
    ASSERT_TRUE(alert());
    EXPECT_TRUE(alert()->isVisible());
    EXPECT_EQ(alert()->informativeText(), "Invalid response received");
    EXPECT_EQ(*ads().papers(), earlier);
    EXPECT_EQ(state.newResults(), marker);
}

TEST_F(SearchTest, ResultsGoToTheEngineSelectedWhenTheSearchBeganAndTheWindowStaysUsable)
{
    server->setResponse({.body = tenPapers, .delayMs = 400});
    state.setSelectedListId(arxivEngineId());
    submit("first");
    EXPECT_TRUE(field->isBusy());
    EXPECT_EQ(field->accessibleDescription(), QString::fromUtf8("Searching…"));
    // A second search while the first runs is neither refused nor does it cancel the first.
    submit("second");
    EXPECT_EQ(view->runningSearches(), 2);
    state.setSelectedListId(adsEngineId());
    EXPECT_EQ(field->prompt(), "Search ADS");
    // Typing goes on while the searches wait for the server.
    field->clear();
    QTest::keyClicks(field, "typed meanwhile");
    EXPECT_EQ(field->text(), "typed meanwhile");
    EXPECT_TRUE(field->isBusy());

    waitForSearches();
    EXPECT_EQ(requests(), 2);
    EXPECT_FALSE(field->isBusy());
    EXPECT_TRUE(field->accessibleDescription().isEmpty());
    ASSERT_TRUE(arxiv().papers());
    EXPECT_EQ(arxiv().papers()->size(), 10);
    EXPECT_FALSE(ads().papers());
}

TEST_F(SearchTest, EachWindowSearchesWithItsOwnText)
{
    MainWindow *second = openWindow();
    SearchField *otherField = second->appView()->searchField();
    state.setSelectedListId(arxivEngineId());
    QTest::keyClicks(otherField, "other");
    submit("mine");
    waitForSearches();
    EXPECT_EQ(server->requests().last().queryItems.first().second, "mine");
    EXPECT_EQ(otherField->text(), "other");
    EXPECT_FALSE(otherField->isBusy());
    EXPECT_EQ(otherField->prompt(), "Search ArXiv") << "the selection is shared";
}

// A search still running when its window closes stores its results and reports to nobody.
TEST_F(SearchTest, AWindowClosedDuringASearch)
{
    server->setResponse({.status = 404, .body = {}, .delayMs = 200});
    state.setSelectedListId(arxivEngineId());
    submit("x");
    window->close();
    QTest::qWait(500);
    EXPECT_EQ(requests(), 1);
    EXPECT_TRUE(app->windows().isEmpty());

    server->setResponse({.body = tenPapers, .delayMs = 200});
    window = openWindow();
    window->appView()->submitSearch();
    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return arxiv().papers().has_value(); }, 5000));
}
