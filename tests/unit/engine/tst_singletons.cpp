// The single-instance registry of the app-wide controllers.

#include "engine/Singletons.h"

#include <QTest>

using namespace engine;
using namespace Qt::StringLiterals;

// Named after namespaced controllers: the registry names them without the namespace.
namespace probe {
class AudioController : public QObject {
    Q_OBJECT
};
class ThemeController : public QObject {
    Q_OBJECT
};
} // namespace probe

class TestSingletons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void instanceIsCreatedOnceOnDemand()
    {
        Singletons singletons;
        QVERIFY(!singletons.registered<probe::AudioController>());
        auto* audio = singletons.Instance<probe::AudioController>();
        QVERIFY(audio);
        QCOMPARE(audio->objectName(), u"AudioController"_s);
        QCOMPARE(singletons.Instance<probe::AudioController>(), audio);
        QCOMPARE(singletons.registered<probe::AudioController>(), audio);
        // One per type.
        auto* theme = singletons.Instance<probe::ThemeController>();
        QCOMPARE(theme->objectName(), u"ThemeController"_s);
        QVERIFY(static_cast<QObject*>(theme) != static_cast<QObject*>(audio));
    }

    void adoptRefusesASecondLiveInstance()
    {
        Singletons singletons;
        probe::AudioController first;
        probe::AudioController second;
        QVERIFY(singletons.Adopt(&first));
        QVERIFY(singletons.Adopt(&first)); // the registered one again is no newcomer
        QVERIFY(!singletons.Adopt(&second));
        QCOMPARE(singletons.Instance<probe::AudioController>(), &first);

        Singletons other;
        QVERIFY(other.Instance<probe::AudioController>());
        QVERIFY(!other.Adopt(&first));
    }

    void destroyedInstanceCountsAsNone()
    {
        Singletons singletons;
        {
            probe::AudioController adopted;
            QVERIFY(singletons.Adopt(&adopted));
        }
        QVERIFY(!singletons.registered<probe::AudioController>());
        probe::AudioController replacement;
        QVERIFY(singletons.Adopt(&replacement));
        QCOMPARE(singletons.Instance<probe::AudioController>(), &replacement);

        // One made on demand and then destroyed is made again; the registry must not delete
        // the first one a second time when it goes.
        auto* made = singletons.Instance<probe::ThemeController>();
        delete made;
        QVERIFY(!singletons.registered<probe::ThemeController>());
        auto* remade = singletons.Instance<probe::ThemeController>();
        QVERIFY(remade);
        QCOMPARE(singletons.registered<probe::ThemeController>(), remade);
        probe::ThemeController latecomer;
        QVERIFY(!singletons.Adopt(&latecomer));
    }
};

QTEST_GUILESS_MAIN(TestSingletons)
#include "tst_singletons.moc"
