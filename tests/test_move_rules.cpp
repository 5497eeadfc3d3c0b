#include <QtTest>
class TestMoveRules : public QObject { Q_OBJECT };
QTEST_MAIN(TestMoveRules)
#include "test_move_rules.moc"
