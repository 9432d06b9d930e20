CREATE TABLE t (a INTEGER, b INTEGER, m MEMO)

[SELECT] a FROM t
! 11949 Expected SELECT, INSERT, UPDATE, DELETE, CREATE, ALTER, DROP, RENAME, EMPTY, OPTIMIZE, EXPORT, IMPORT, VERIFY, REPAIR, UPGRADE, START, ROLLBACK, or COMMIT but instead found [SELECT] in SQL statement at line 1, column 1
(UPDATE t SET a = 1)
! 11949 Expected SELECT but instead found UPDATE in SQL statement
SELECT a
    FROM t RANGE
! 11949 Expected end of statement but instead found RANGE in SELECT SQL statement at line 2, column 12
SELECT a FROM (t
! 11949 Missing )
SELECT a FROM t TOP 99999999999
! 11949 Expected Integer
SELECT a FROM t LOCALE CODE 1
! 11949 Expected locale code
SELECT @@IDENTITY FROM t
! 11949 Expected end of statement
SELECT a FROM t WHERE a IN (SELECT a INTO x FROM t)
! 11949 Invalid expression INTO found
SELECT x FROM t
! 11949 Expected column name but instead found x in SELECT SQL statement at line 1, column 8
SELECT u.* FROM t
! 11949 Expected column name but instead found u.*
SELECT * AS x FROM t
! 11949 Invalid use of column correlation name x
SELECT NULL FROM t
! 11949 Invalid column expression
SELECT a FROM t WHERE a + 1
! 11949 Boolean expression
SELECT SUM(a), b FROM t
! 11949 Invalid use of aggregate function(s), the necessary GROUP BY clause is missing
SELECT SUM(a) + b FROM t
! 11949 Invalid use of non-aggregated column in expression
SELECT SUM(MAX(a)) FROM t
! 11949 Invalid nesting of aggregate functions
SELECT LIST(m, m) FROM t
! 11949 Expected constant value
SELECT a FROM t HAVING a > 1
! 11949 A GROUP BY clause must exist in order to use the HAVING clause
SELECT a FROM t GROUP BY a HAVING COUNT(*) > 1
! 11949 Expression in HAVING clause not found in source columns
SELECT a, b FROM t ORDER BY 3
! 11949 Expected column number but instead found 3
SELECT a, b FROM t ORDER BY 0
! 11949 Expected column number but instead found 0
SELECT a FROM t ORDER BY b
! 11949 Expected column name but instead found b
SELECT m FROM t ORDER BY m
! 11949 Invalid ORDER BY BLOB column name
SELECT m FROM t GROUP BY 1
! 11949 Invalid GROUP BY BLOB column number
SELECT DISTINCT * FROM t
! 11949 Invalid DISTINCT BLOB column
SELECT a FROM t WHERE a IN (SELECT a, b FROM t)
! 11949 The number of columns in an IN sub-query cannot be more than 1
