#include <QApplication>
#include <QTest>

// Defined in the test files; run one after the other in one application.
int runKadrixDlgTest(int argc, char** argv);
int runLoadDlgTest(int argc, char** argv);
int runSplashTest(int argc, char** argv);
int runQtRegisterUiTest(int argc, char** argv);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failed = 0;
    failed += runKadrixDlgTest(argc, argv);
    failed += runLoadDlgTest(argc, argv);
    failed += runSplashTest(argc, argv);
    failed += runQtRegisterUiTest(argc, argv);
    return failed == 0 ? 0 : 1;
}
