LM=3
1,5 2
3 4,25
-5 6
ID=comma
LM=3
1 2
3 4
5 6
ID=comma b
