/*
 * Tests PickerModel, the state behind the colour picker, against a real Appearance. It covers what
 * an opening snapshots and which theme slot it switches, and how hue, saturation, value, hex text
 * and sampled colours are written through to the edited target. It also covers how the second ramp
 * colour is added and removed and its stops moved, and how Cancel restores the snapshot and then
 * ignores later changes. The free functions moveStop, stopPosition and stopColor are checked on
 * the same Appearance. FakeSampler hands its completion callback to the fixture, so each test
 * chooses when, or whether, a sampler answers.
 */
#include "presenters/picker/PickerModel.h"

#include "platform/files/Defaults.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace picker_model_test {

using Stop = PickerModel::Stop;
using Target = PickerModel::Target;

RGB hex(const char* text)
{
    return RGB::fromHex(text);
}

// A sampler whose answer the test gives.
class FakeSampler : public ColorSampler {
public:
    explicit FakeSampler(int& started, ColorSampler::Done* keep) : m_started(started), m_keep(keep) {}
    void start(Done done) override
    {
        ++m_started;
        *m_keep = std::move(done);
    }
    void cancel() override { *m_keep = nullptr; }

private:
    int& m_started;
    ColorSampler::Done* m_keep;
};

class PickerModelTest : public ::testing::Test {
protected:
    // With the night switch on and the system light, the night rule picks the day slot. Both slots
    // start Classic, the theme each opening records as its original. The colours, stops 0.2 and
    // 0.7, and noise 0.3 set here are what Cancel must bring back.
    PickerModelTest()
    {
        look().setNightSwitch(true);
        look().setSystemDark(false);
        look().setDayTheme(ThemeStyle::Classic);
        look().setNightTheme(ThemeStyle::Classic);
        look().colors().setCustomColor(hex("5B8DEF"));
        look().colors().setCustomRampColor(hex("FF8800"));
        look().colors().setCustomRampStart(0.2);
        look().colors().setCustomRampEnd(0.7);
        look().colors().setCustomRampOn(true);
        look().colors().setGlassAccent(hex("33CC99"));
        look().colors().setCustomNoise(0.3);
    }

    Appearance& look() { return environment.appearance(); }
    Defaults& defaults() { return environment.defaults(); }

    std::unique_ptr<PickerModel> open(Target target)
    {
        // Each pick gets a new FakeSampler, and all of them report into the same counter and slot.
        return std::make_unique<PickerModel>(target, look(), [this]() -> std::unique_ptr<ColorSampler> {
            return std::make_unique<FakeSampler>(samplersStarted, &samplerAnswer);
        });
    }

    TestEnvironment environment;
    int samplersStarted = 0;
    ColorSampler::Done samplerAnswer;
};

TEST_F(PickerModelTest, OpeningSnapshotsLoadsTheEditedColourAndSwitchesTheThemeInTheSlotTheNightRulePicks)
{
    // The Custom target switches the picked slot to the Custom theme, and the accent target
    // switches it to Glass. When the system is dark, the night slot changes and the day slot stays
    // Classic.
    const struct {
        const char* name;
        Target target;
        bool dark;
        ThemeStyle day;
        ThemeStyle night;
        RGB shown;
    } cases[] = {
        {"custom by day", Target::Custom, false, ThemeStyle::Custom, ThemeStyle::Classic, hex("5B8DEF")},
        {"accent by day", Target::GlassAccent, false, ThemeStyle::Glass, ThemeStyle::Classic, hex("33CC99")},
        {"custom at night", Target::Custom, true, ThemeStyle::Classic, ThemeStyle::Custom, hex("5B8DEF")},
        {"accent at night", Target::GlassAccent, true, ThemeStyle::Classic, ThemeStyle::Glass, hex("33CC99")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look().setDayTheme(ThemeStyle::Classic);
        look().setNightTheme(ThemeStyle::Classic);
        look().setSystemDark(c.dark);
        auto m = open(c.target);
        EXPECT_EQ(look().dayTheme(), c.day);
        EXPECT_EQ(look().nightTheme(), c.night);
        // Saved at once.
        EXPECT_EQ(defaults().value(AppearanceKeys::dayThemeKey).toString(), themeStyleText(c.day));
        // The snapshot holds the slot's value from before the switch, Classic in every case.
        EXPECT_EQ(m->originalTheme(), ThemeStyle::Classic);
        EXPECT_EQ(m->color().text(), c.shown.text());
        EXPECT_EQ(m->hexText(), c.shown.text());
        EXPECT_EQ(m->stop(), Stop::Start);
        EXPECT_DOUBLE_EQ(m->noise(), 0.3);
        // Loading writes nothing.
        EXPECT_EQ(look().colors().customColor(), hex("5B8DEF"));
    }
}

TEST_F(PickerModelTest, HueSaturationAndValueWriteThroughOnEverySetAlsoUnchanged)
{
    auto m = open(Target::Custom);
    const struct {
        const char* name;
        std::function<void()> set;
    } sets[] = {
        {"h", [&] { m->setH(m->h()); }},
        {"s", [&] { m->setS(m->s()); }},
        {"v", [&] { m->setV(m->v()); }},
    };
    for (const auto& s : sets) {
        SCOPED_TRACE(s.name);
        defaults().remove(AppearanceKeys::customColorKey);
        s.set();
        EXPECT_EQ(defaults().value(AppearanceKeys::customColorKey).toString(), QStringLiteral("5B8DEF"));
    }
    // The end stop writes the second colour, the accent target the accent.
    m->selectStop(Stop::End);
    // With the end stop selected, the same setter writes the ramp colour and leaves the custom
    // colour alone.
    m->setV(1);
    EXPECT_EQ(look().colors().customColor().text(), QStringLiteral("5B8DEF"));
    EXPECT_EQ(look().colors().customRampColor(), RGB::fromHSV(m->h(), m->s(), 1));
    EXPECT_EQ(m->hexText(), look().colors().customRampColor().text());
    auto accent = open(Target::GlassAccent);
    // On the accent target the setters write glassAccent instead.
    accent->setH(0);
    EXPECT_EQ(look().colors().glassAccent(), RGB::fromHSV(0, accent->s(), accent->v()));
}

TEST_F(PickerModelTest, SetFromRGBWritesUpToThreeTimesInOrderAndGreysKeepTheHue)
{
    // Intermediate colours can be stored along the way. For 408080 from red: hue 0.5 gives 00FFFF,
    // saturation 0.5 gives 80FFFF, and value 0.5 gives 408080. A grey has no hue of its own, so
    // the old hue 1/3 stays. Black needs only the value write, so saturation 1 also stays.
    const struct {
        const char* name;
        RGB from;
        RGB to;
        QStringList writes;  // customColor after each write that changed it
        double h;
        double s;
    } cases[] = {
        // h, then s, then v: the last write is the final colour.
        {"colour", hex("FF0000"), hex("0000FF"), {"0000FF"}, 2.0 / 3, 1},
        {"grey keeps the hue", hex("00FF00"), hex("808080"), {"FFFFFF", "808080"}, 1.0 / 3, 0},
        {"black keeps hue and saturation", hex("00FF00"), hex("000000"), {"000000"}, 1.0 / 3, 1},
        {"hue then saturation then value", hex("FF0000"), hex("408080"), {"00FFFF", "80FFFF", "408080"}, 0.5, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look().colors().setCustomColor(c.from);
        auto m = open(Target::Custom);
        QStringList writes;
        auto connection = QObject::connect(&look().colors(), &ThemeColors::customColorChanged,
                                           [&] { writes << look().colors().customColor().text(); });
        m->setFromRGB(c.to);
        QObject::disconnect(connection);
        EXPECT_EQ(writes.join(' '), c.writes.join(' '));
        EXPECT_EQ(look().colors().customColor().text(), c.to.text());
        // The hue is checked tightly and saturation only to 0.01, since 80 hex is not exactly half
        // of FF.
        EXPECT_NEAR(m->h(), c.h, 1e-9);
        EXPECT_NEAR(m->s(), c.s, 0.01);
    }
}

TEST_F(PickerModelTest, SelectingAStopLoadsItsColourWithoutWriting)
{
    auto m = open(Target::Custom);
    QSignalSpy writes(&look(), &Appearance::changed);
    QSignalSpy hChanges(m.get(), &PickerModel::hChanged);
    m->selectStop(Stop::Start);  // already selected: nothing
    EXPECT_EQ(hChanges.count(), 0);
    EXPECT_EQ(m->hexText(), QStringLiteral("5B8DEF"));
    // The stored ramp key is removed, so the check below can show that selecting End reads the
    // colour without writing it back.
    defaults().remove(AppearanceKeys::customRampColorKey);
    m->selectStop(Stop::End);
    EXPECT_EQ(m->stop(), Stop::End);
    EXPECT_EQ(m->hexText(), QStringLiteral("FF8800"));
    EXPECT_EQ(m->color().text(), QStringLiteral("FF8800"));
    EXPECT_EQ(writes.count(), 0);
    EXPECT_FALSE(defaults().value(AppearanceKeys::customRampColorKey).isValid());
    EXPECT_FALSE(m->loading());
}

TEST_F(PickerModelTest, AddingASecondColour)
{
    // A second colour that differs from the first is kept as stored. Stops 0.04 apart, or meeting,
    // go back to 0 and 1, while stops 0.1 apart are kept.
    const struct {
        const char* name;
        RGB second;
        double start, end;
        RGB expectedSecond;
        double expectedStart, expectedEnd;
    } cases[] = {
        // 5B8DEF: each channel 45 % of the way to white.
        {"equal colour lightens, close stops reset", hex("5B8DEF"), 0.5, 0.54, mixRGB(hex("5B8DEF"), whiteRGB, 0.45), 0, 1},
        {"other colour stays, far stops stay", hex("112233"), 0.2, 0.3, hex("112233"), 0.2, 0.3},
        {"stops meeting reset", hex("112233"), 0.6, 0.6, hex("112233"), 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look().colors().setCustomRampOn(false);
        look().colors().setCustomRampColor(c.second);
        look().colors().setCustomRampStart(c.start);
        look().colors().setCustomRampEnd(c.end);
        auto m = open(Target::Custom);
        // Adding turns the ramp on and selects the end stop, so the hex text shows the second
        // colour.
        m->addRampColor();
        EXPECT_TRUE(look().colors().customRampOn());
        EXPECT_EQ(look().colors().customRampColor(), c.expectedSecond);
        EXPECT_DOUBLE_EQ(look().colors().customRampStart(), c.expectedStart);
        EXPECT_DOUBLE_EQ(look().colors().customRampEnd(), c.expectedEnd);
        EXPECT_EQ(m->stop(), Stop::End);
        EXPECT_EQ(m->hexText(), c.expectedSecond.text());
        // Once on, adding again does nothing.
        m->setV(0.5);
        const RGB now = look().colors().customRampColor();
        m->addRampColor();
        EXPECT_EQ(look().colors().customRampColor(), now);
    }
}

TEST_F(PickerModelTest, RemovingTheSecondColourKeepsTheUnselectedOneAndSelectsStart)
{
    for (Stop selected : {Stop::Start, Stop::End}) {
        SCOPED_TRACE(int(selected));
        look().colors().setCustomColor(hex("5B8DEF"));
        look().colors().setCustomRampColor(hex("FF8800"));
        look().colors().setCustomRampOn(true);
        auto m = open(Target::Custom);
        // Removing keeps the colour of the stop that was not selected. With Start selected, FF8800
        // becomes the custom colour.
        m->selectStop(selected);
        m->removeRampColor();
        const RGB survivor = selected == Stop::Start ? hex("FF8800") : hex("5B8DEF");
        EXPECT_FALSE(look().colors().customRampOn());
        EXPECT_EQ(look().colors().customColor(), survivor);
        EXPECT_EQ(m->stop(), Stop::Start);
        EXPECT_EQ(m->hexText(), survivor.text());
        EXPECT_EQ(m->color().text(), survivor.text());
        m->removeRampColor();  // off: nothing
        EXPECT_EQ(look().colors().customColor(), survivor);
    }
}

TEST_F(PickerModelTest, MovingStopsClampsAndNeverCrosses)
{
    // Start cases begin at 0.2 to 0.6, and End cases at 0 to 0.6. Start moved to 0.9 stops at the
    // end, 0.6; End moved to -0.2 stops at the start, 0. Targets beyond 0...1 clamp.
    const struct {
        Stop stop;
        double to;
        double start, end;
    } cases[] = {
        {Stop::Start, 0.9, 0.6, 0.6},  {Stop::Start, -3, 0, 0.6}, {Stop::Start, 0.1, 0.1, 0.6},
        {Stop::End, -0.2, 0.0, 0.0},   {Stop::End, 7, 0, 1},      {Stop::End, 0.5, 0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        look().colors().setCustomRampStart(c.stop == Stop::Start ? 0.2 : 0.0);
        look().colors().setCustomRampEnd(0.6);
        moveStop(c.stop, c.to, look());
        EXPECT_DOUBLE_EQ(look().colors().customRampStart(), c.start);
        EXPECT_DOUBLE_EQ(look().colors().customRampEnd(), c.end);
        EXPECT_DOUBLE_EQ(stopPosition(Stop::Start, look()), c.start);
    }
    // stopColor for End reads the ramp colour.
    EXPECT_EQ(stopColor(Stop::End, look()), look().colors().customRampColor());
}

TEST_F(PickerModelTest, HexTextCommitsAColourOrSnapsBack)
{
    // Accepted: three or six hex digits in any case, with an optional # and surrounding spaces;
    // three digits are doubled, so #abc gives AABBCC. Five digits, non-hex letters, a lone #,
    // empty text, an inner line break, 1000 characters and full-width digits all snap back to the
    // stored colour.
    const struct {
        QString text;
        const char* result;
    } cases[] = {
        {" #abc ", "AABBCC"},
        {"ff8800", "FF8800"},
        {"ABCDE", "5B8DEF"},
        {"GGGGGG", "5B8DEF"},
        {"#", "5B8DEF"},
        {"", "5B8DEF"},
        {"AB\nCDEF", "5B8DEF"},
        {QString(1000, u'A'), "5B8DEF"},
        {QString::fromUtf8("\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93"), "5B8DEF"},  // full-width 123
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        look().colors().setCustomColor(hex("5B8DEF"));
        auto m = open(Target::Custom);
        m->setHexText(c.text);
        EXPECT_EQ(look().colors().customColor(), hex("5B8DEF"));  // typing changes only the text
        // Committing rewrites the text too: it becomes the upper-case six-digit form, or the
        // stored colour when the text is refused.
        m->commitHexText();
        EXPECT_EQ(m->hexText(), QString::fromLatin1(c.result));
        EXPECT_EQ(look().colors().customColor().text(), QString::fromLatin1(c.result));
    }
}

TEST_F(PickerModelTest, CancelRestoresBothTargetsAndTheThemeAndIgnoresLaterWrites)
{
    for (Target target : {Target::Custom, Target::GlassAccent}) {
        SCOPED_TRACE(int(target));
        // Before Cancel, each target changes colour, ramp and noise, and Custom also removes the
        // second colour and moves a stop, so every field's restore is checked.
        auto m = open(target);
        m->setFromRGB(hex("123456"));
        m->addRampColor();
        m->setNoise(0.9);
        if (target == Target::Custom) {
            m->removeRampColor();
            moveStop(Stop::End, 0.95, look());
        }
        m->cancel();
        EXPECT_TRUE(m->cancelled());
        EXPECT_EQ(look().colors().customColor(), hex("5B8DEF"));
        EXPECT_EQ(look().colors().customRampColor(), hex("FF8800"));
        EXPECT_DOUBLE_EQ(look().colors().customRampStart(), 0.2);
        EXPECT_DOUBLE_EQ(look().colors().customRampEnd(), 0.7);
        EXPECT_TRUE(look().colors().customRampOn());
        EXPECT_EQ(look().colors().glassAccent(), hex("33CC99"));
        EXPECT_DOUBLE_EQ(look().colors().customNoise(), 0.3);
        // The day slot goes back to Classic from the Custom or Glass theme the opening put there.
        EXPECT_EQ(look().dayTheme(), ThemeStyle::Classic);
        // A change that arrives after Cancel (a slider, a drag) is ignored.
        m->setV(0.1);
        m->setNoise(1);
        EXPECT_EQ(look().colors().customColor(), hex("5B8DEF"));
        EXPECT_EQ(look().colors().glassAccent(), hex("33CC99"));
        EXPECT_DOUBLE_EQ(look().colors().customNoise(), 0.3);
        // The model's own setters stop as well: its noise keeps 0.9, the value set before Cancel.
        EXPECT_DOUBLE_EQ(m->noise(), 0.9);
    }
}

TEST_F(PickerModelTest, CancelPutsTheThemeBackInTheSlotTheOpeningWroteWhenTheNightRuleFlipped)
{
    // Opened by day; the system turns dark meanwhile.
    auto m = open(Target::Custom);
    ASSERT_EQ(look().dayTheme(), ThemeStyle::Custom);
    look().setNightTheme(ThemeStyle::Glass);
    look().setSystemDark(true);
    m->cancel();
    // Cancel writes back the day slot, the one the opening changed, although the night rule now
    // picks night. The night slot keeps the Glass set in the meantime.
    EXPECT_EQ(look().dayTheme(), ThemeStyle::Classic);
    EXPECT_EQ(look().nightTheme(), ThemeStyle::Glass);
    // Opened at night; the night switch goes off meanwhile.
    look().setNightTheme(ThemeStyle::Classic);
    auto night = open(Target::GlassAccent);
    ASSERT_EQ(look().nightTheme(), ThemeStyle::Glass);
    look().setNightSwitch(false);
    night->cancel();
    // This opening wrote the night slot, and Cancel restores that slot even with the night switch
    // off.
    EXPECT_EQ(look().nightTheme(), ThemeStyle::Classic);
    EXPECT_EQ(look().dayTheme(), ThemeStyle::Classic);
}

TEST_F(PickerModelTest, ScreenSamplerAnswers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Sampled channels run 0...1, so 0.5 becomes 80. Values outside that range are clamped: 1.4 to
    // FF and -0.2 to 00. No answer, or a NaN, leaves the colour as it was.
    const struct {
        const char* name;
        std::optional<SampledColor> answer;
        const char* result;
    } cases[] = {
        {"a colour", SampledColor{1, 0.5, 0}, "FF8000"},
        {"none (Esc)", std::nullopt, "5B8DEF"},
        {"outside 0...1 clamped", SampledColor{1.4, -0.2, 0.5}, "FF0080"},
        {"not finite", SampledColor{nan, 0, 0}, "5B8DEF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look().colors().setCustomColor(hex("5B8DEF"));
        auto m = open(Target::Custom);
        // Reset for each case, since every model opened here reports into the same counter.
        samplersStarted = 0;
        m->pickFromScreen();
        m->pickFromScreen();  // ignored while one runs
        EXPECT_EQ(samplersStarted, 1);
        EXPECT_TRUE(m->sampling());
        ASSERT_TRUE(samplerAnswer);
        // Taken out of the fixture before it runs, so the slot is empty while the model handles
        // the answer.
        auto answer = std::move(samplerAnswer);
        answer(c.answer);
        EXPECT_FALSE(m->sampling());
        EXPECT_EQ(look().colors().customColor().text(), QString::fromLatin1(c.result));
    }
}

TEST_F(PickerModelTest, SamplerAnswersAfterCancelOrClosingOrForAnEarlierSamplerAreIgnored)
{
    auto m = open(Target::Custom);
    m->pickFromScreen();
    // A copy, so the test keeps a callback after stopSampling empties the fixture's slot.
    auto first = samplerAnswer;
    m->stopSampling();  // the panel closed: the sampler was cancelled
    EXPECT_FALSE(samplerAnswer);
    first(SampledColor{1, 0, 0});
    EXPECT_EQ(look().colors().customColor(), hex("5B8DEF"));
    m->pickFromScreen();
    auto second = samplerAnswer;
    m->cancel();
    second(SampledColor{0, 1, 0});
    EXPECT_EQ(look().colors().customColor(), hex("5B8DEF"));
    m->pickFromScreen();  // a cancelled model starts nothing
    // Only the two picks made before Cancel started a sampler.
    EXPECT_EQ(samplersStarted, 2);
    // A model that went: its sampler's answer finds nothing.
    auto gone = open(Target::Custom);
    gone->pickFromScreen();
    auto late = samplerAnswer;
    gone.reset();
    // The slot may already be empty if destroying the model cancelled its sampler; either way the
    // colour must stay.
    if (late)
        late(SampledColor{0, 0, 1});
    EXPECT_EQ(look().colors().customColor(), hex("5B8DEF"));
}

TEST_F(PickerModelTest, ReopeningAfterCancelSnapshotsTheRestoredValues)
{
    auto first = open(Target::Custom);
    first->setFromRGB(hex("010203"));
    first->cancel();
    auto second = open(Target::Custom);
    // The second opening snapshots 5B8DEF, not 010203, because the first opening's Cancel restored
    // it.
    EXPECT_EQ(second->original(), hex("5B8DEF"));
    EXPECT_EQ(second->originalTheme(), ThemeStyle::Classic);
}

} // namespace picker_model_test
