"""The balance report generator: its judgement of stages, its answers on a small fixture of run
summaries, and the report folder it writes."""

import io
import json
import os
import re
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "balance"))
import balance_report  # noqa: E402

FIXTURE = os.path.join(ROOT, "tests", "fixtures", "balance", "runs.jsonl")


def runs_reaching(*reached):
    """Summaries of runs of which reached[k] got to stage k + 1."""
    runs = []
    for stage in range(len(reached), 0, -1):
        already = len(runs)
        runs += [{"frames": 60, "stage": stage}] * (reached[stage - 1] - already)
    return runs


class StageJudgement(unittest.TestCase):
    def test_pass_rates_and_cliffs(self):
        cases = [
            # name, runs reaching stage 1, 2, …, cliffs, easier stages
            ("each stage passed a little less often", (100, 80, 56, 34, 17, 5), [], []),
            ("a stage passed far less often than the one before", (100, 90, 20, 4, 1), [2], []),
            ("stages passed more often than the one before", (100, 50, 40, 35, 20, 9, 2), [], [2, 3]),
            ("stages reached by too few runs are not judged", (100, 80, 60, 45, 30, 20, 12, 5, 5), [], []),
            ("the highest stage reached by many and passed by none", (100, 91), [2], []),
        ]
        for name, reached, cliffs, easier in cases:
            with self.subTest(name):
                survival = balance_report.stage_survival(runs_reaching(*reached))
                self.assertEqual([n for _, n, _ in survival], list(reached))
                rates = balance_report.pass_rates(survival)
                # Nobody passed the highest stage reached.
                self.assertEqual(rates[-1][2], 0.0)
                found_cliffs, found_easier = balance_report.find_cliffs(rates)
                self.assertEqual([k for k, _, _ in found_cliffs], cliffs)
                self.assertEqual([k for k, _, _ in found_easier], easier)

    def test_answer_names_the_cliff_or_the_smooth_slope(self):
        smooth = balance_report.answers(runs_reaching(100, 80, 56, 34, 17, 5), "fresh")[1]
        self.assertIn("each stage harder than the last, no cliff", smooth)
        cliff = balance_report.answers(runs_reaching(100, 90, 20, 4, 1), "fresh")[1]
        self.assertIn("a cliff at stage 2 (90 % -> 22 % passed)", cliff)


class ReportOfTheFixture(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.out = os.path.join(self.tmp.name, "report")
        self.stdout, self.stderr = io.StringIO(), io.StringIO()
        with redirect_stdout(self.stdout), redirect_stderr(self.stderr):
            self.code = balance_report.main(["--label", "fresh", "--out", self.out, FIXTURE])

    def tearDown(self):
        self.tmp.cleanup()

    def test_first_lines_answer_the_designers_questions(self):
        self.assertEqual(self.code, 0)
        lines = self.stdout.getvalue().splitlines()
        self.assertEqual(lines[0], "Run length (fresh player, 12 runs): median 174 s, 10-90 % 160-378 s; "
                                   "goal 60-180 s: inside the goal, 67 % of runs inside it.")
        self.assertTrue(lines[1].startswith("Stages: a cliff at stage 2 (92 % -> 18 % passed)."), lines[1])
        self.assertIn("Reached: 1: 100 %, 2: 92 %, 3: 17 %.", lines[1])
        self.assertTrue(lines[2].startswith("Bosses: later bosses (stage 2 on): 8 % killed, 8 % leave after their "
                                            "phases, of 12 met."), lines[2])
        self.assertIn("stage 1: 11/12 killed, 0 left, 1 killed the hero", lines[2])
        self.assertIn("stage 2: 1/10 killed, 1 left, 8 killed the hero", lines[2])
        self.assertEqual(lines[3], "First boss after a median 83 s (100 % of runs meet one).")
        self.assertEqual(lines[4], "Deaths: monster 8 %, missile 17 %, boss bullet 75 %.")

    def test_lines_that_are_no_summary_are_skipped_and_named(self):
        self.assertIn("line 7 is not a run summary", self.stderr.getvalue())
        self.assertIn("line 8 is not JSON", self.stderr.getvalue())

    def test_runs_json_holds_every_summary_by_seed(self):
        with open(os.path.join(self.out, "runs.json"), encoding="utf-8") as f:
            runs = json.load(f)
        self.assertEqual([r["seed"] for r in runs], list(range(1, 13)))

    def test_the_page_opens_with_the_answers_then_draws_every_chart(self):
        with open(os.path.join(self.out, "index.html"), encoding="utf-8") as f:
            page = f.read()
        first = self.stdout.getvalue().splitlines()[0]
        self.assertLess(page.index(first), page.index("<svg"))
        titles = re.findall(r'font-weight="bold">([^<]*)</text>', page)
        self.assertEqual(titles, [
            "Distance reached per run", "How long the hero lives", "Survival by stage (share of runs reaching it)",
            "Time to the first boss", "Bosses by stage: killed, left after their phases, or killed the hero",
            "Gold per minute", "Score per minute", "What the hero died of"])
        self.assertEqual(page.count("<svg"), page.count("</svg>"))
        # The stacked boss bars carry their counts: stage 2 had one boss leave.
        self.assertIn("<title>2 left: 1</title>", page)


class Failures(unittest.TestCase):
    def test_no_summary_at_all_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            empty = os.path.join(tmp, "runs.jsonl")
            with open(empty, "w", encoding="utf-8") as f:
                f.write("not json\n")
            err = io.StringIO()
            with redirect_stdout(io.StringIO()), redirect_stderr(err):
                code = balance_report.main(["--out", os.path.join(tmp, "r"), empty])
            self.assertEqual(code, 1)
            self.assertIn("holds no run summary", err.getvalue())
            self.assertFalse(os.path.exists(os.path.join(tmp, "r")))

    def test_a_missing_file_is_named(self):
        err = io.StringIO()
        with redirect_stdout(io.StringIO()), redirect_stderr(err):
            code = balance_report.main(["--out", "unused", "/nonexistent/runs.jsonl"])
        self.assertEqual(code, 1)
        self.assertIn("cannot read /nonexistent/runs.jsonl", err.getvalue())


if __name__ == "__main__":
    unittest.main()
